#include "views/framework/ScenePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
class CSystemScenePointer : public IScenePointer {
public:
    QPoint globalPos() const override { return QCursor::pos(); }
    Qt::MouseButtons buttons() const override { return QGuiApplication::mouseButtons(); }
    Qt::KeyboardModifiers modifiers() const override { return QGuiApplication::keyboardModifiers(); }
};

CSystemScenePointer systemScenePointer;
IScenePointer *installedScenePointer = nullptr;
}  // namespace

IScenePointer &scenePointer() { return installedScenePointer ? *installedScenePointer : systemScenePointer; }

IScenePointer *setScenePointer(IScenePointer *pointer) {
    IScenePointer *previous = installedScenePointer;
    installedScenePointer = pointer;
    return previous;
}
