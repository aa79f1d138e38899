// The real file dialogs: the folder they open in, the name they offer, their filters and what
// they read of the files they list.
#include "ui/controls/QMFileDialogs.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMimeDatabase>
#include <QTest>

#include "tests/ui/UiTestUtil.h"

namespace {

// The extension in this filter is written in mixed case, so the later test can show that the files
// listed do not depend on letter case, and that the dialog keeps the filter text exactly as given,
// as its only entry.
const QString kProjectFilter = QStringLiteral("Quillmark Language Project (*.Qlp)");

// A failed open is a fatal failure, but it only leaves this helper, so the calling test goes on
// with the file missing. An empty Bytes creates the file, or empties an existing one.
void Touch(const QString& Path, const QByteArray& Bytes = {}) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    file.write(Bytes);
}

// The names the dialog's file list shows in its folder, once the folder has been read.
QStringList ListedNames(QFileDialog& Dialog, int AtLeast) {
    // The list is found by its object name, which exists only in the widget-based dialog. Without
    // it, the placeholder entry makes the comparison fail with a readable value instead of
    // crashing.
    auto* view = Dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("<no list>")};
    QStringList names;
    // The folder is read in the background, so this lambda is polled repeatedly. It clears the
    // names on each pass so that repeated rows never pile up.
    const auto read = [&] {
        names.clear();
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            // Only enabled rows are counted, so entries the dialog lists but greys out do not
            // count as matches.
            if (model->flags(index) & Qt::ItemIsEnabled)
                names << index.data().toString();
        }
        // The wait stops once AtLeast names are there. After the 5 s timeout, whatever was read is
        // returned, and the caller's comparison shows it.
        return names.size() >= AtLeast;
    };
    (void)QTest::qWaitFor(read, 5000);
    // The default sort is case-sensitive, so capitals come first. For the filter test this gives
    // "Mixed.Qlp", "SAMPLE.QLP", "sample.qlp", the order the expectation lists.
    names.sort();
    return names;
}

class RealFileDialogTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, removed along with the fixture.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(RealFileDialogTest, OpensInItsFolderOfferingTheNameThereAndEnterTakesThatFile) {
    // The same name in two folders: the one in the dialog's folder is meant.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("projects")));
    Touch(Path(QStringLiteral("german.qlp")));
    Touch(Path(QStringLiteral("projects/german.qlp")));
    const QString folder = Path(QStringLiteral("projects"));

    TQMOpenDialog dialog(QStringLiteral("Open Quillmark Language Project"), kProjectFilter, QStringLiteral("qlp"));
    // The preset name points into the outer folder, but the folder set after it is "projects". The
    // dialog must offer only the base name there, so Enter selects projects/german.qlp.
    dialog.SetFileName(Path(QStringLiteral("german.qlp")));
    dialog.SetFolder(folder);
    bool confirmed = false;
    const bool shown = InspectModalDialog([&] { confirmed = dialog.Execute(); },
                                          [&](QDialog& Shown) {
                                              // This cast relies on the dialog being shown as a
                                              // QFileDialog.
                                              auto& files = static_cast<QFileDialog&>(Shown);
                                              EXPECT_EQ(files.directory().absolutePath(), folder);
                                              auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                              ASSERT_NE(name, nullptr);
                                              EXPECT_EQ(name->text(), QStringLiteral("german.qlp"));
                                              // Return in the name field accepts the dialog, so
                                              // Execute reports true and FileName gives the full
                                              // path.
                                              QTest::keyClick(name, Qt::Key_Return);
                                          });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(dialog.FileName(), Path(QStringLiteral("projects/german.qlp")));
}

TEST_F(RealFileDialogTest, WithoutAFolderThePlatformChoosesAndNothingIsPreset) {
    TQMSaveDialog dialog(QStringLiteral("Export to CSV"), QStringLiteral("CSV File (*.Csv)"), QStringLiteral("csv"));
    // The inspector never accepts, so Execute must report false and FileName must stay empty.
    const bool shown = InspectModalDialog([&] { EXPECT_FALSE(dialog.Execute()); },
                                          [&](QDialog& Shown) {
                                              auto* name = Shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                              ASSERT_NE(name, nullptr);
                                              EXPECT_EQ(name->text(), QString());
                                          });
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.FileName(), QString());
}

TEST_F(RealFileDialogTest, FilterShowsItsTextOnceAndMatchesAnyLetterCase) {
    // Of these five names, only the three ending in .qlp, in any letter case, may be listed. The
    // text file and the name with a further suffix must not be.
    for (const char* name : {"sample.qlp", "SAMPLE.QLP", "Mixed.Qlp", "notes.txt", "sample.qlp.bak"})
        Touch(Path(QString::fromLatin1(name)));
    TQMOpenDialog dialog(QStringLiteral("Open Quillmark Language Project"), kProjectFilter, QStringLiteral("qlp"));
    dialog.SetFolder(FDir.path());
    const bool shown = InspectModalDialog(
        [&] { dialog.Execute(); },
        [&](QDialog& Shown) {
            auto& files = static_cast<QFileDialog&>(Shown);
            EXPECT_EQ(files.nameFilters(), QStringList{kProjectFilter});
            EXPECT_EQ(files.selectedNameFilter(), kProjectFilter);
            EXPECT_EQ(ListedNames(files, 3), (QStringList{QStringLiteral("Mixed.Qlp"), QStringLiteral("SAMPLE.QLP"),
                                                          QStringLiteral("sample.qlp")}));
        });
    EXPECT_TRUE(shown);
}

TEST_F(RealFileDialogTest, FileTypesAreToldByNameWithoutReadingTheFile) {
    // A picture under a name that says nothing of its type. Reading a file to learn its type is
    // what froze the dialog on /proc/kmsg, which never answers the read.
    const QString path = Path(QStringLiteral("picture"));
    Touch(path, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    const QString pngType = QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment();
    // This check uses the stock provider. If even it cannot tell the type from the content, a
    // result that differs would prove nothing, so the test is skipped.
    if (QFileIconProvider().type(QFileInfo(path)) != pngType)
        GTEST_SKIP() << "this system's type database does not recognise the picture's content";

    const TQMFileIconProvider provider;
    EXPECT_NE(provider.type(QFileInfo(path)), pngType);
    // "named.png" is never created, so its type can only come from the name.
    EXPECT_EQ(provider.type(QFileInfo(Path(QStringLiteral("named.png")))), pngType);
    EXPECT_FALSE(provider.icon(QFileInfo(path)).isNull());
    // For a folder, the result must match the stock provider's.
    EXPECT_EQ(provider.type(QFileInfo(FDir.path())), QFileIconProvider().type(QFileInfo(FDir.path())));
}

TEST_F(RealFileDialogTest, TheDialogUsesTheProviderThatReadsNothing) {
    TQMOpenDialog dialog(QStringLiteral("Open Quillmark Language Project"), kProjectFilter, QStringLiteral("qlp"));
    const bool shown =
        InspectModalDialog([&] { dialog.Execute(); },
                           [&](QDialog& Shown) {
                               auto& files = static_cast<QFileDialog&>(Shown);
                               // The cast yields null unless the dialog's provider is the one that
                               // reads nothing.
                               EXPECT_NE(dynamic_cast<const TQMFileIconProvider*>(files.iconProvider()), nullptr);
                           });
    EXPECT_TRUE(shown);
}
