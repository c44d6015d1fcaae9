#pragma once
// COpeningWindow: what the MDI area shows while a long file is read and scheduled, before its
// document window can be made: a window titled with the document's name, maximized and painted at
// once, showing the name on the empty background of the views to come. It holds no document,
// panes or views, and it has no buttons: nothing in it can act on the document being opened. The
// main window's commands keep acting on the document that was active before (the area's
// activation of a window that is no document window changes nothing there).
//
//   COpeningWindow opening(area, title);   // painted now
//   ... the file is read and scheduled, the document window made and added to the area ...
//   opening.giveWayTo([&] { window->showMaximized(); });
//
// Without giveWayTo (the open failed) the stand-in goes when the object does, and the window
// active before comes back as it was: active, and maximized when it was. GUI thread only.

#include <QPointer>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

class COpeningWindow {
public:
    COpeningWindow(QMdiArea *area, const QString &title);
    ~COpeningWindow();
    COpeningWindow(const COpeningWindow &) = delete;
    COpeningWindow &operator=(const COpeningWindow &) = delete;

    // show shows the document window, which is in the area already; the stand-in goes. A window
    // shown beside a maximized active one is maximized by the area: the stand-in stays during the
    // showing only when the window active before it was maximized, so that the document window
    // comes up as it would have beside that one, and otherwise in the state it asks for.
    void giveWayTo(const std::function<void()> &show);

private:
    void remove();

    QMdiArea *m_area;
    QPointer<QMdiSubWindow> m_window;    // the stand-in; owned by the area while there
    QPointer<QMdiSubWindow> m_previous;  // the window active before; may be null
    bool m_previousMaximized = false;
    bool m_handedOver = false;
};
