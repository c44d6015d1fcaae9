#include "storage/KVTStreamFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Container, placeholder) { CKVTStreamFile f; EXPECT_EQ(f.GetVersion(), 5); }
