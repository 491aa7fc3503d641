// The archive entry dialog as the operator meets it again: the dialog is made once and reused,
// so it must come back ready for a new remark.

#include "TArchivEintragForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace riq::test {
namespace {

// Types into whatever has the keyboard focus, as the operator's keyboard does.
void tippen(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

TEST(ArchivEintragForm, ReopenedDialogSelectsTheLastRemarkSoTypingReplacesIt)
{
    TArchivEintragForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.BemerkungLabeledEdit);
    tippen("Training");
    // OK by mouse: the button keeps the focus while the dialog is hidden.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    ASSERT_FALSE(form.isVisible());

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.BemerkungLabeledEdit);
    EXPECT_EQ(form.BemerkungLabeledEdit->selectedText(), "Training");
    tippen("Wettkampf");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Bemerkung(), "Wettkampf");

    // The third time Enter alone keeps the offered remark.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Bemerkung(), "Wettkampf");
}

} // namespace
} // namespace riq::test
