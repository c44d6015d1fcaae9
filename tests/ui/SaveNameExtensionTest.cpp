// A name typed into a save dialog without an extension takes the chosen file type's extension;
// a name that already ends with an offered type keeps its own.

#include "ui/SaveNameExtension.h"

#include <gtest/gtest.h>

namespace {

const QString kOffered = QStringLiteral("Project Plans (*.kvt);;XML Files (*.xml);;PDF files (*.pdf)");

TEST(SaveNameExtension, ANameWithoutAnOfferedExtensionTakesTheChosenOne) {
    const struct {
        const char *typed, *chosen, *saved;
    } cases[] = {
        {"/d/plan1", "Project Plans (*.kvt)", "/d/plan1.kvt"},
        {"/d/plan1", "XML Files (*.xml)", "/d/plan1.xml"},
        {"/d/plan.v2", "Project Plans (*.kvt)", "/d/plan.v2.kvt"},
        {"/d/plan.kvt", "Project Plans (*.kvt)", "/d/plan.kvt"},
        {"/d/plan.KVT", "Project Plans (*.kvt)", "/d/plan.KVT"},
        {"/d/plan.xml", "Project Plans (*.kvt)", "/d/plan.xml"},
        {"/d.kvt/plan", "Project Plans (*.kvt)", "/d.kvt/plan.kvt"},
        {"/d/.kvt", "Project Plans (*.kvt)", "/d/.kvt.kvt"},
        {"/d/plan", "All files (*)", "/d/plan"},
        {"", "Project Plans (*.kvt)", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(withChosenExtension(QString::fromLatin1(c.typed), kOffered, QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.saved));
    }
}

TEST(SaveNameExtension, FilterTextsNameTheirExtensionsInOrder) {
    EXPECT_EQ(filterExtensions(QStringLiteral("Plans (*.kvt);;Pages (*.pdf *.PDF)")),
              (QStringList{"kvt", "pdf", "PDF"}));
    EXPECT_TRUE(filterExtensions(QStringLiteral("All files (*)")).isEmpty());
}

}  // namespace
