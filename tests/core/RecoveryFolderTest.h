#pragma once

#include "files/RecoveryStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"

// A temporary data folder and a project path beside it, for the tests of what the recovery
// folder holds.
class RecoveryFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString Root() const { return FDir.filePath(QStringLiteral("data")); }
    QString Project() const { return FDir.filePath(QStringLiteral("story.qlp")); }
    QStringList Files() const { return FilesIn(RecoveryFolder(Root())); }

    // The one copy in the folder.
    TQMRecoveryCopy OnlyCopy() const {
        const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Root());
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? TQMRecoveryCopy{} : copies.front();
    }

    QTemporaryDir FDir;
};
