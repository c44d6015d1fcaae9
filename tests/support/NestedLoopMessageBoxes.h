#pragma once
// A message-box sink that behaves as a real box does: it shows the program's QMessageBox and runs
// its event loop (the box takes the focus, and the events of the moment are delivered meanwhile)
// until a timer answers it. It records every box it was asked to show.

#include "ui/MessageBox.h"

#include <QList>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace kvt::test {

struct NestedLoopMessageBoxes : IMessageBoxSink {
    QList<CMessageBoxRequest> shown;
    QList<int> answers;  // taken in order; the default button (else Ok) once they run out
    int exec(const CMessageBoxRequest &request) override {
        shown << request;
        int answer = request.defaultButton != QMessageBox::NoButton ? int(request.defaultButton) : int(QMessageBox::Ok);
        if (!answers.isEmpty())
            answer = answers.takeFirst();
        std::unique_ptr<QMessageBox> box = createMessageBox(request);
        QMessageBox *shownBox = box.get();
        QTimer::singleShot(50, shownBox, [shownBox, answer] { shownBox->done(answer); });
        box->exec();
        return answer;
    }
};

// Installs a NestedLoopMessageBoxes sink for the lifetime of the object.
struct NestedLoopMessageBoxRecorder {
    std::shared_ptr<NestedLoopMessageBoxes> sink = std::make_shared<NestedLoopMessageBoxes>();
    std::shared_ptr<IMessageBoxSink> previous = setMessageBoxSink(sink);
    ~NestedLoopMessageBoxRecorder() { setMessageBoxSink(previous); }
    const QList<CMessageBoxRequest> &shown() const { return sink->shown; }
};

}  // namespace kvt::test
