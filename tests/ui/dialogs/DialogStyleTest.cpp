// The form style every dialog shares: caption, fixed client size, the dialog font, centred on
// the owner, the first focused control, and Esc closing with Cancel.
#include "ui/dialogs/PreferencesFormUnit.h"
#include "ui/dialogs/PropertiesFormUnit.h"
#include "ui/dialogs/QMFindDialog.h"
#include "ui/dialogs/StatisticFormUnit.h"
#include "ui/dialogs/WelcomeFormUnit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "DialogTestUtil.h"

namespace {

// One row of the dialog table. Name becomes the test-name suffix; Create builds the dialog under
// the owner it is given; Caption, Width and Height are the exact values the caption and fixed-size
// checks compare against.
struct TDialogCase {
    const char* Name;
    std::function<TQMDialog*(QWidget* Owner)> Create;
    const char16_t* Caption;
    int Width;
    int Height;
    // The control that has the focus when the dialog opens.
    std::function<QWidget*(TQMDialog*)> FirstFocus;
};

// An unchecked static_cast: it holds only because each row's FirstFocus casts to the same type its
// own Create made.
template <class T>
T* As(TQMDialog* Dialog) {
    return static_cast<T*>(Dialog);
}

// Every TEST_P below runs once per row, so a new dialog needs only a new row with its caption,
// client size and first-focused control.
const TDialogCase kDialogs[] = {
    {"Statistic", [](QWidget* o) -> TQMDialog* { return new TStatisticForm(o); }, u"Statistic", 420, 145,
     [](TQMDialog* d) -> QWidget* { return As<TStatisticForm>(d)->OKBtn; }},
    {"Properties", [](QWidget* o) -> TQMDialog* { return new TPropertiesForm(o); }, u"Properties", 504, 265,
     [](TQMDialog* d) -> QWidget* { return As<TPropertiesForm>(d)->OKBtn; }},
    {"Preferences", [](QWidget* o) -> TQMDialog* { return new TPreferencesForm(o); }, u"Preferences", 420, 376,
     [](TQMDialog* d) -> QWidget* { return As<TPreferencesForm>(d)->OKBtn; }},
    {"Welcome", [](QWidget* o) -> TQMDialog* { return new TWelcomeForm(o); }, u"Welcome", 474, 275,
     [](TQMDialog* d) -> QWidget* { return As<TWelcomeForm>(d)->Memo; }},
    {"Find", [](QWidget* o) -> TQMDialog* { return new TQMFindDialog(o); }, u"Find", 356, 63,
     [](TQMDialog* d) -> QWidget* { return As<TQMFindDialog>(d)->FindEdit; }},
};

class DialogStyleTest : public ::testing::TestWithParam<TDialogCase> {
protected:
    // The owner gets a fixed geometry and is shown before the dialog exists, so the centring check
    // has a real frame to compare with.
    void SetUp() override {
        Owner = std::make_unique<QWidget>();
        Owner->setGeometry(100, 80, 900, 700);
        Owner->show();
        Dialog = GetParam().Create(Owner.get());
    }
    // The dialog is deleted first, then the owner.
    void TearDown() override {
        delete Dialog;
        Owner.reset();
    }

    std::unique_ptr<QWidget> Owner;
    TQMDialog* Dialog = nullptr;
};

TEST_P(DialogStyleTest, HasCaptionFixedSizeAndDialogFont) {
    const TDialogCase& c = GetParam();
    EXPECT_EQ(Dialog->windowTitle(), QString::fromUtf16(c.Caption));
    // Equal minimum and maximum sizes are what make the client size fixed.
    EXPECT_EQ(Dialog->minimumSize(), QSize(c.Width, c.Height));
    EXPECT_EQ(Dialog->maximumSize(), QSize(c.Width, c.Height));
    EXPECT_EQ(Dialog->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Dialog->font().pixelSize(), 11);
    EXPECT_FALSE(Dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_P(DialogStyleTest, OpensCentredOnOwnerWithItsFirstControlFocused) {
    Dialog->show();
    EXPECT_EQ(Dialog->frameGeometry().center(), Owner->frameGeometry().center());
    EXPECT_EQ(Dialog->focusWidget(), GetParam().FirstFocus(Dialog));
}

TEST_P(DialogStyleTest, EscapeClosesWithCancel) {
    Dialog->open();
    ASSERT_TRUE(Dialog->isVisible());
    // The result is forced to Accepted first, so the Rejected check below proves that Escape set
    // it.
    Dialog->setResult(QDialog::Accepted);
    PressEscape(Dialog);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
}

TEST_P(DialogStyleTest, EscapeEndsModalLoopWithCancel) {
    // The handler is registered before exec because exec blocks until the dialog closes; the
    // Escape has to arrive from inside the modal loop.
    WhenModalShown([](QDialog* d) { PressEscape(d); });
    EXPECT_EQ(Dialog->exec(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogStyleTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<TDialogCase>& Info) {
                             // gtest test names allow only letters, digits and underscores, so
                             // each Name must be one word and unique, e.g. ".../Welcome".
                             return std::string(Info.param.Name);
                         });

// The form sees keys before its controls: Esc typed into an edit closes the dialog, it is not
// swallowed by the edit.
TEST(DialogKeyPreview, EscapeInAnEditClosesTheDialog) {
    TPropertiesForm form;
    form.open();
    form.LangAuthorEdit->setFocus();
    // The assertion makes sure the key really reaches the edit; without it the test could pass
    // with Escape going to the form directly.
    ASSERT_EQ(form.focusWidget(), form.LangAuthorEdit);
    QTest::keyClick(form.LangAuthorEdit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
