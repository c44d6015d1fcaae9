#pragma once
// The parts of the interactive outline drag that need no widget: the candidate levels a dragged
// task can take, the choice among them under the cursor, and the deferred re-parenting.
//
// A candidate is a parent the dragged task can get and the x position of the level it stands
// for. The choice takes the candidate nearest left of the cursor; on equal distance the earlier
// one (the one nearest above the dragged task).

#include "model/DBOID.h"

#include <vector>

class IDocument;

struct COutlineDragCandidate {
    DBOID parent;  // the parent the task gets at this level
    int x = 0;     // where the level's text begins, in viewport coordinates
};

// The index of the chosen candidate; -1 when none lies at or left of x, or x is right of the
// largest right edge of the candidates' handles.
int chooseOutlineCandidate(const std::vector<COutlineDragCandidate> &candidates, int x, int largestRight);

// Posts the re-parenting of the task to the next turn of the event loop. When it runs it looks the
// task up by identifier and does nothing when the document, the task or the new parent has gone
// meanwhile, or the parent is already the task's; the re-parenting is one undo step "Edit Task
// Parent" and refusals are reported. False when the call could
// not be posted.
bool postTaskReparent(IDocument *document, const DBOID &task, const DBOID &parent);
