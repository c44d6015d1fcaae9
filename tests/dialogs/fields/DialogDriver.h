#pragma once
// Drives modal dialogs in tests: the step runs on the next pass of the event loop that exec()
// starts, with the top modal dialog, so a test can answer a dialog that blocks the code under test.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kvt::test {

// Runs step with the top modal dialog of type T once the next modal loop runs; a dialog of
// another type is rejected so the test cannot hang.
template <typename T>
void whenModal(std::function<void(T *)> step) {
    QTimer::singleShot(0, [step] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<T *>(top)) {
            step(dialog);
            return;
        }
        ADD_FAILURE() << "unexpected modal widget " << (top ? top->metaObject()->className() : "none");
        if (auto *other = qobject_cast<QDialog *>(top))
            other->reject();
    });
}

// Saves the widget's picture into the test binary's folder.
inline void saveScreenshot(QWidget *widget, const QString &name) {
    widget->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace kvt::test
