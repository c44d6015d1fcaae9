/*
 * Checks the column titles and descriptions that a catalogue gives for numeric column codes.
 * Titles come in a short and a long form, and an unknown code yields empty text, not an error.
 * Descriptions partly build on the long title, which they fetch through the virtual getColumnName,
 * so a subclass that changes a title changes the description with it.
 */
#include "fields/ColumnCatalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnCatalogueTest, TitlesInBothForms) {
    const CModelColumnsTextData catalogue;
    // Codes from 0x5000 to 0x5FFF get numbered titles, counted from one: 0x501D is 29 past the
    // start and so gives Column30. Some columns have the same title in both forms, and two codes
    // may share one title.
    const struct {
        int type;
        const char *shortTitle, *longTitle;
    } cases[] = {{0x0001, "ID", "ID"},
                 {0x0005, "Rem. Cost", "Remaining Cost"},
                 {0x001B, "Planned Ovt. W.", "Planned Overtime Work"},
                 {0x1009, "Ign.Res.Cal.", "Ignore Res.Calendar"},
                 {0x1017, "% Work Completed", "% Work Completed"},
                 {0x2002, "% Work Completed", "% Work Completed"},
                 {0x3008, "Ovr. Ovt. Dur.", "Overall Overtime Duration"},
                 {0x5000, "Column1", "Column1"},
                 {0x501D, "Column30", "Column30"},
                 {0x5FFF, "Column4096", "Column4096"},
                 {0x6000, "Cr. Date.", "Creation Date"},
                 {0x6004, "Project Finish Date", "Project Finish Date"},
                 {0x7002, "Minutes Per Week", "Minutes Per Week"}};
    for (const auto &c : cases) {
        EXPECT_EQ(catalogue.getColumnName(c.type, false), QString::fromUtf8(c.shortTitle)) << c.type;
        EXPECT_EQ(catalogue.getColumnName(c.type, true), QString::fromUtf8(c.longTitle)) << c.type;
    }
}

TEST(ColumnCatalogueTest, UnknownTypesAreEmpty) {
    const CModelColumnsTextData catalogue;
    // Several codes sit right at the edge of a known range: 0x001C follows 0x001B, and 0x4FFF
    // comes just before the numbered columns.
    for (int type : {0, -1, 0x001C, 0x1000, 0x1035, 0x2013, 0x3009, 0x4FFF, 0x6009, 0x7003}) {
        EXPECT_TRUE(catalogue.getColumnName(type, false).isEmpty()) << type;
        EXPECT_TRUE(catalogue.getColumnName(type, true).isEmpty()) << type;
        EXPECT_TRUE(catalogue.getColumnDescription(type).isEmpty()) << type;
    }
}

TEST(ColumnCatalogueTest, Descriptions) {
    const CModelColumnsTextData catalogue;
    EXPECT_EQ(catalogue.getColumnDescription(0x0001), QStringLiteral("ID of task"));
    EXPECT_EQ(catalogue.getColumnDescription(0x0005), QStringLiteral("Remaining Cost"));
    EXPECT_EQ(catalogue.getColumnDescription(0x0018), QStringLiteral("Duration"));
    EXPECT_EQ(catalogue.getColumnDescription(0x001A), QStringLiteral("Work"));
    EXPECT_EQ(catalogue.getColumnDescription(0x102B), QStringLiteral("ID of task predecessor"));
    EXPECT_EQ(catalogue.getColumnDescription(0x102F), QStringLiteral("ID of task successor"));
    EXPECT_TRUE(catalogue.getColumnDescription(0x1001).startsWith(QStringLiteral("Indicates whether")));
    // An empty description does not mean an unknown column: 0x001B and 0x5000 have titles but no
    // description.
    for (int type : {0x0002, 0x0019, 0x001B, 0x1002, 0x2001, 0x5000})
        EXPECT_TRUE(catalogue.getColumnDescription(type).isEmpty()) << type;
}

// A model that retitles a column sees the new title in its description too.
TEST(ColumnCatalogueTest, DescriptionFollowsAnOverriddenTitle) {
    // Replaces a single title and leaves the others to the base class, as code 0x0004 shows below.
    class CTaskTitles : public CModelColumnsTextData {
    public:
        QString getColumnName(e_ColumnType type, bool longForm) const override {
            return type == 0x0003 ? QStringLiteral("Task Name") : CModelColumnsTextData::getColumnName(type, longForm);
        }
    };
    const CTaskTitles titles;
    EXPECT_EQ(titles.getColumnDescription(0x0003), QStringLiteral("Task Name"));
    EXPECT_EQ(titles.getColumnDescription(0x0004), QStringLiteral("Cost"));
}

}  // namespace
