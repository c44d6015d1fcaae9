#include "plugins/foreignimport/model/GroupCriterion.h"

namespace FPM {

int CGroupCriterion::Index2GroupOn(int index, int dataType) {
    switch (dataType) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 10:
    case 12:
        return index;
    case 3:
        return index + 10;
    case 4:
        return index + 20;
    case 8:
        return index + 30;
    case 9:
        return index + 40;
    case 11:
    case 14:
        return index + 50;
    default:
        return -2;
    }
}

}  // namespace FPM
