#include "dialogs/objects/ObjectForms.h"

#include "dialogs/objects/ResourceForm.h"
#include "dialogs/objects/ResourceNameForm.h"
#include "dialogs/objects/TaskDetailsForm.h"
#include "dialogs/objects/TaskForm.h"
#include "dialogs/objects/TaskNameForm.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"

namespace {

template <class Form>
CViewClassFactory::Creator formCreator() {
    return CViewClassFactory::viewCreator<Form>(
        [](Form &form, CViewClassFactory &factory) { form.initView(factory.mainFrame(), factory.document()); });
}

}  // namespace

void registerObjectForms(CViewClassFactory &factory) {
    factory.registerView(ViewId::TaskDetailsForm, formCreator<CTaskDetailsForm>());
    factory.registerView(ViewId::TaskForm, formCreator<CTaskForm>());
    factory.registerView(ViewId::TaskNameForm, formCreator<CTaskNameForm>());
    factory.registerView(ViewId::ResourceForm, formCreator<CResourceForm>());
    factory.registerView(ViewId::ResourceNameForm, formCreator<CResourceNameForm>());
}
