#include "storage/KVTStreamFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Container, placeholder) { CKVTStreamFile f; EXPECT_EQ(f.GetVersion(), 5); }
#include "storage/ComObject.h"
namespace { class Obj : public IBase { public: explicit Obj(int v) : value(v) {} int value; }; }
TEST(ComObject, heapSharesOwnership) {
    auto o = CHeapComObject<Obj>::Create(3);
    auto b = o->GetSharedBase();
    EXPECT_EQ(o.use_count(), 2);
    EXPECT_EQ(b.get(), static_cast<IBase *>(o.get()));
}
