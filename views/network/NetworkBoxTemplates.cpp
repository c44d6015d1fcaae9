/*
 * Turns constant tables of cells into the box templates: createNetworkBoxTemplates lists the cells
 * of each one, and makeTemplate fills a new template from its list. The names in the tables are
 * only marked for translation; the lookup happens when a template is made, so they follow the
 * translators installed at that moment. The caller owns the returned templates. The field numbers
 * chosen here are what networkCellData later reads back to fetch a cell's text.
 */
#include "views/network/NetworkBoxTemplates.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {
// One cell of a template: row, column, field, label mode, blank negative.
struct CellSpec {
    // A field of 0 would mean "no field" to networkCellData. Mode 0 shows the text alone, 1 puts
    // the title before it, and 2 does the same but shows nothing for an empty text.
    int row, column, field, mode;
    bool blank;
};

std::unique_ptr<CNetworkTaskItemModelTemplate> makeTemplate(IDocument *document, const char *name,
                                                            std::initializer_list<CellSpec> cells,
                                                            std::initializer_list<std::pair<int, int>> fullRows) {
    auto made = std::make_unique<CNetworkTaskItemModelTemplate>(
        document, QCoreApplication::translate("CNetworkTaskView", name), 5);
    for (const CellSpec &spec : cells) {
        CNetworkTaskItemModelCell &cell = made->cell(spec.row, spec.column);
        cell.field = spec.field;
        cell.labelMode = spec.mode;
        cell.blankNegative = spec.blank;
    }
    for (const auto &[row, rows] : fullRows)
        made->setFullWidthRow(row, rows);
    made->setFirstCellBold();
    // Runs after the fields are set, since it picks the cells by field: in "Standard" cell (1, 0)
    // with field 22 gets the format, cell (2, 1) with field 24 does not.
    for (int row = 0; row < made->rowCount(); ++row)
        for (int column = 0; column < made->columnCount(); ++column)
            if (isNetworkDateField(made->cellField(row, column)))
                made->cell(row, column).value = QStringLiteral("dd.MM.yyyy");
    return made;
}

// Serves two templates that differ only in name. Rows 0, 3 and 4 are full width, so they list no
// cell in column 1.
std::unique_ptr<CNetworkTaskItemModelTemplate> standardLike(IDocument *document, const char *name) {
    return makeTemplate(document, name,
                        {{0, 0, 3, 2, false}, {1, 0, 22, 1, true}, {1, 1, 1, 1, false}, {2, 0, 23, 1, true},
                         {2, 1, 24, 1, true}, {3, 0, 4138, 1, false}, {4, 0, 4117, 1, false}},
                        {{0, 1}, {3, 1}, {4, 1}});
}
}  // namespace

bool isNetworkDateField(int field) {
    switch (field) {
    case 22: case 23: case 4099: case 4107: case 4108: case 4126: case 4127: case 4128: case 4129: case 4135:
    case 4147: case 4148:
        return true;
    default:
        // Both ends belong to the range: 24580 is a date field, 24581 is not.
        return field >= 24576 && field <= 24580;
    }
}

std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createNetworkBoxTemplates(IDocument *document) {
    std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> made;
    made.push_back(standardLike(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Standard")));
    made.push_back(makeTemplate(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Cost"),
                                {{0, 0, 3, 2, false}, {0, 1, 1, 1, false}, {1, 0, 4, 1, true}, {1, 1, 4113, 1, true},
                                 {2, 0, 4106, 1, true}, {2, 1, 4114, 1, true}, {3, 0, 6, 1, true},
                                 {3, 1, 10, 1, true}, {4, 0, 5, 1, true}, {4, 1, 11, 1, true}},
                                {}));
    made.push_back(makeTemplate(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Milestone"),
                                {{0, 0, 3, 2, false}, {3, 0, 22, 1, false}, {4, 0, 1, 1, false}},
                                {{0, 3}, {3, 1}, {4, 1}}));
    made.push_back(standardLike(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Summary")));
    made.push_back(makeTemplate(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Tracking"),
                                {{0, 0, 3, 2, false}, {0, 1, 1, 1, false}, {1, 0, 22, 1, true}, {1, 1, 23, 1, true},
                                 {2, 0, 4126, 1, true}, {2, 1, 4127, 1, true}, {3, 0, 4128, 1, true},
                                 {3, 1, 4129, 1, true}, {4, 0, 18, 1, true}, {4, 1, 17, 1, true}},
                                {}));
    made.push_back(makeTemplate(document, QT_TRANSLATE_NOOP("CNetworkTaskView", "Work"),
                                {{0, 0, 3, 2, false}, {0, 1, 1, 1, false}, {1, 0, 12, 1, true}, {1, 1, 4111, 1, true},
                                 {2, 0, 7, 1, true}, {2, 1, 4112, 1, true}, {3, 0, 8, 1, true},
                                 {3, 1, 4119, 1, false}, {4, 0, 4117, 1, false}, {4, 1, 4120, 1, false}},
                                {}));
    return made;
}
