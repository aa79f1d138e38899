#pragma once

#include "model/LangProjectDB.h"
#include "ui/main/MainformUnit.h"

#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"
#include "tests/ui/FakePrompts.h"

// Runs Open, which shows a modal dialog and waits for it. Once the dialog is up, Inspect sees it;
// a dialog Inspect left open is then cancelled. False when no dialog came up.
bool InspectModalDialog(const std::function<void()>& Open, const std::function<void(QDialog&)>& Inspect);

// A menu text as read: without its accelerator marks ("Save &As..." reads "Save As...").
QString ShownCaption(const QString& Text);
// The accelerator letter of a menu text, upper-cased; a null QChar when it has none.
QChar Accelerator(const QString& Text);

// Removes every stored setting of the editor.
void ClearEditorSettings();

// A main window with scripted prompts, fresh settings and a temporary folder for files.
class TQMMainformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes DB as a project file and opens it the way the Open command does: the reader fills
    // the window's database, then the tree is emptied and rebuilt.
    void LoadProject(const TQMLangProjectDB& DB);
    // LoadProject of the window project (FillWindowProject, tests/support/Projects.h).
    void LoadSampleProject();

    // Focuses the node of item Item of group Group (or the group itself with Item -1).
    void FocusNode(int Group, int Item = -1);
    QModelIndex Node(int Group, int Item = -1) const;
    QModelIndex CurrentNode() const;
    // Types Text into the translation editor at its end, key by key.
    void TypeIntoTranslation(const QString& Text);

    QTemporaryDir FDir;
    TQMFakePrompts FPrompts;
    std::unique_ptr<TMainform> FForm;
};
