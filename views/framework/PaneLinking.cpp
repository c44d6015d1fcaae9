#include "views/framework/PaneLinking.h"

#include "views/framework/IScrollable.h"
#include "views/framework/IViewGroup.h"

#include <QWidget>

#include <functional>

namespace {
IView *viewOf(QWidget *widget) { return dynamic_cast<IView *>(widget); }

// a follows b and b follows a where both accept, vertically, then horizontally.
void linkScrollables(IView *a, IView *b) {
    auto *sa = dynamic_cast<IScrollable *>(a);
    auto *sb = dynamic_cast<IScrollable *>(b);
    if (!sa || !sb || sa == sb)
        return;
    for (int orientation : {int(Qt::Vertical), int(Qt::Horizontal)}) {
        if (sb->linkScrollable(sa, orientation))
            sa->linkScrollable(sb, orientation);
    }
}

void unlinkScrollables(IView *a, IView *b) {
    auto *sa = dynamic_cast<IScrollable *>(a);
    auto *sb = dynamic_cast<IScrollable *>(b);
    if (!sa || !sb || sa == sb)
        return;
    for (int orientation : {int(Qt::Vertical), int(Qt::Horizontal)}) {
        sa->unlinkScrollable(sb, orientation);
        sb->unlinkScrollable(sa, orientation);
    }
}

bool isGroup(IView *view) { return view->isKindOf(2); }

// Runs plain on two plain views, or groups on two groups; nothing for a group beside a plain
// view, for null, for the same widget twice and for widgets that are no views.
void forPaneViews(QWidget *x, QWidget *y, const std::function<void(IView *, IView *)> &plain,
                  const std::function<void(IViewGroup *, IViewGroup *)> &groups) {
    if (!x || !y || x == y)
        return;
    IView *a = viewOf(x);
    IView *b = viewOf(y);
    if (!a || !b)
        return;
    const bool aGroup = isGroup(a);
    const bool bGroup = isGroup(b);
    if (!aGroup && !bGroup) {
        plain(a, b);
        return;
    }
    auto *ga = dynamic_cast<IViewGroup *>(a);
    auto *gb = dynamic_cast<IViewGroup *>(b);
    if (aGroup && bGroup && ga && gb)
        groups(ga, gb);
}

// Runs link on the first views of both groups, then on their second views.
void forSubViews(IViewGroup *a, IViewGroup *b, void (*link)(IView *, IView *)) {
    if (a->firstView() && b->firstView())
        link(a->firstView(), b->firstView());
    if (a->secondView() && b->secondView())
        link(a->secondView(), b->secondView());
}
}  // namespace

void linkPaneViews(QWidget *shown, QWidget *other) {
    forPaneViews(shown, other, linkScrollables, [](IViewGroup *a, IViewGroup *b) {
        forSubViews(a, b, linkScrollables);
        if (a->linkGroup(b)) {
            if (b->linkGroup(a))
                b->applySplitterSizes(a, a->splitterSizes());
            else
                a->unlinkGroup(b);
        }
    });
}

void unlinkPaneViews(QWidget *leaving, QWidget *other) {
    forPaneViews(other, leaving, unlinkScrollables, [](IViewGroup *a, IViewGroup *b) {
        forSubViews(a, b, unlinkScrollables);
        a->unlinkGroup(b);
        b->unlinkGroup(a);
    });
}
