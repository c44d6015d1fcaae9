#pragma once
// Renumbering a block of tasks as one undo step: every task numbered `from` or higher gets its
// number plus delta. The numbers the block moves into must be free (delta < 0: from + delta up to
// from - 1; delta > 0: none are needed). One "Move Task" command whatever the number of tasks,
// so deleting at the top of a large project costs a fixed number of statements.

class IDocument;

// Does nothing for delta 0, without an engine or project, or when no task is numbered from or
// higher. Refusals of the engine pass on.
void shiftTaskNumbers(IDocument *document, int from, int delta);
