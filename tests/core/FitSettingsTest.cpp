/*
 * Tests the fit limits, which are a width ratio and a maximum width, set per group, for the whole
 * project, or taken from a default. The tests cover how LimitFor picks among them, how
 * TQMCheckIgnores writes and reads them under a "Fit" key, and how invalid input is refused. In a
 * group entry, 0 means "not set", so that field falls back to the project ratio or the default.
 */
#include "files/FitSettings.h"

#include "files/CheckIgnores.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

namespace {

TEST(FitSettings, GroupBeforeProjectBeforeTheDefault) {
    TQMFitSettings fit;
    // With nothing set, any group gets the default ratio 1.3 and width 0.
    EXPECT_EQ(fit.LimitFor(QStringLiteral("Menus")), (TQMFitLimit{1.3, 0}));
    EXPECT_TRUE(fit.SetRatio(1.5));
    EXPECT_TRUE(fit.SetGroup(QStringLiteral("Tool Options"), 1.1, 180));
    EXPECT_TRUE(fit.SetGroup(QStringLiteral("Status"), 0, 300));
    EXPECT_EQ(fit.LimitFor(QStringLiteral("Menus")), (TQMFitLimit{1.5, 0}));
    // The lookup ignores case, so "tool options" finds the group that was set as "Tool Options".
    EXPECT_EQ(fit.LimitFor(QStringLiteral("tool options")), (TQMFitLimit{1.1, 180}));
    EXPECT_EQ(fit.LimitFor(QStringLiteral("Status")), (TQMFitLimit{1.5, 300}));
    // Out of range: nothing changes.
    EXPECT_FALSE(fit.SetRatio(0.9));
    EXPECT_FALSE(fit.SetGroup(QStringLiteral("Status"), 11, 0));
    EXPECT_FALSE(fit.SetGroup(QStringLiteral("Status"), 0, -1));
    EXPECT_EQ(fit.LimitFor(QStringLiteral("Status")), (TQMFitLimit{1.5, 300}));
    // Both cleared: the group's entry goes.
    EXPECT_TRUE(fit.SetGroup(QStringLiteral("STATUS"), 0, 0));
    EXPECT_EQ(fit.Groups().size(), 1u);
}

TEST(FitSettings, KeptInTheIgnoreFileUnderItsOwnKey) {
    TQMCheckIgnores ignores;
    const QByteArray plain = ignores.ToJson();
    ignores.Fit().SetRatio(1.25);
    ignores.Fit().SetGroup(QStringLiteral("Tool \"Options\""), 1.1, 180);
    ignores.Fit().SetGroup(QStringLiteral("Status"), 0, 300);
    EXPECT_FALSE(ignores.IsEmpty());
    const QByteArray json = ignores.ToJson();
    // chopped(3) drops the last three bytes of the plain file, its closing newline, brace and
    // newline, and the expected text adds them back after the Fit entry. The quotes in the group
    // name are escaped. Status is written without a Ratio because its ratio is unset. The groups
    // appear in the order they were set.
    EXPECT_EQ(json, plain.chopped(3) +
                        ",\n    \"Fit\": {\"Ratio\": 1.25, \"Groups\": [{\"Group\": \"Tool \\\"Options\\\"\", "
                        "\"Ratio\": 1.1, \"MaxWidth\": 180}, {\"Group\": \"Status\", \"MaxWidth\": 300}]}\n}\n");
    TQMCheckIgnores read;
    QString error;
    ASSERT_TRUE(read.FromJson(json, error)) << error.toStdString();
    EXPECT_EQ(read, ignores);
    // After the round trip, Status still falls back to the file's project ratio of 1.25.
    EXPECT_EQ(read.Fit().LimitFor(QStringLiteral("Status")), (TQMFitLimit{1.25, 300}));
    // Without limits the file is written as before.
    read.Fit().Clear();
    // Once the limits are cleared, the output matches the plain file byte for byte.
    EXPECT_EQ(read.ToJson(), plain);
}

TEST(FitSettings, InvalidLimitsMakeTheFileInvalid) {
    const struct {
        const char* Fit;
        const char* Error;
    } rows[] = {
        {"[]", "Fit: expected an object"},
        {"{\"Ratio\": 0.5}", "Fit.Ratio: expected a number from 1 to 10"},
        {"{\"Ratio\": \"1.3\"}", "Fit.Ratio: expected a number from 1 to 10"},
        {"{\"Width\": 3}", "Fit: unknown key \"Width\""},
        {"{\"Groups\": {}}", "Fit.Groups: expected a list of groups"},
        {"{\"Groups\": [{\"Ratio\": 1.2}]}", "Fit.Groups[0].Group: expected a group name"},
        {"{\"Groups\": [{\"Group\": \"A\", \"MaxWidth\": 1.5}]}",
         "Fit.Groups[0].MaxWidth: expected a whole number of pixels from 1 to 100000"},
        {"{\"Groups\": [{\"Group\": \"A\", \"MaxWidth\": 10}, {\"Group\": \"a\", \"Ratio\": 2}]}",
         "Fit.Groups[1].Group: \"a\" is set twice"},
        {"{\"Groups\": [{\"Group\": \"A\", \"Max\": 10}]}", "Fit.Groups[0]: unknown key \"Max\""},
    };
    for (const auto& row : rows) {
        TQMCheckIgnores ignores;
        QString error;
        // Each row is wrapped as the value of "Fit". Every error names the path to the bad value,
        // such as Fit.Groups[1]. The check for repeated group names ignores case, as the "A"/"a"
        // row shows.
        EXPECT_FALSE(ignores.FromJson(QByteArray("{\"Fit\": ") + row.Fit + "}", error)) << row.Fit;
        EXPECT_EQ(error, QString::fromUtf8(row.Error)) << row.Fit;
        // A refused file leaves no fit limits behind.
        EXPECT_TRUE(ignores.Fit().IsEmpty());
    }
}

} // namespace
