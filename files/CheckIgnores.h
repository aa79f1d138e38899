#pragma once

#include "files/FitSettings.h"
#include "files/IoResult.h"

#include <QAnyStringView>
#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <vector>

struct TQMLangItem;

// The findings a translator has silenced, kept beside the project as NAME.qlp.checks.json so
// they travel with the project to the next translator. A string is named by its two hashes,
// which a merge keeps, so an ignore survives merges. The file is UTF-8 JSON:
//
//   {
//       "SwitchedOff": ["identical"],
//       "OneMenu": ["File menu", "Print dialog"],
//       "Ignored": [
//           { "OValueCRC": 1406068743, "OwnerCRC": 0, "Check": "accelerator",
//             "OValue": "&Print...", "Note": "the menu has no accelerators in German" }
//       ]
//   }
//
// "SwitchedOff" lists checks turned off for the whole project. "OneMenu" names the groups whose
// strings share one menu or one dialog, so that accelerator-clash compares all their strings with
// each other (elsewhere it compares only the strings of one owner control); it is written only
// when it names a group. In an entry of "Ignored",
// "OValue" (the native text, for a reader of the file) and "Note" may be left out. Both lists
// may be left out; no other key is accepted, so a misspelt key does not silently ignore nothing.
// "Fit" (optional) holds the limits of the check `fit` (see files/FitSettings.h).
// Ids this version does not know are kept as they are, for a newer version that does.
struct TQMCheckIgnore {
    quint32 OValueCRC = 0;
    quint32 OwnerCRC = 0;
    QString Check;
    QString OValue; // informative only; never used to match
    QString Note;

    friend bool operator==(const TQMCheckIgnore&, const TQMCheckIgnore&) = default;
};

// The ignore file of the project ProjectPath: "PROJECT.qlp.checks.json" in the same folder.
QString CheckIgnoresPath(const QString& ProjectPath);

class TQMCheckIgnores {
public:
    // Reads FileName. A missing file is an empty set and a success. A file that cannot be read or
    // is not a valid ignore file leaves the set empty and returns false with Error naming the
    // file and the reason; the caller goes on without ignores and tells the user.
    bool Load(const QString& FileName, QString& Error);
    // Writes the set to FileName atomically. An existing file that is not a valid ignore file
    // holds someone's work this set never saw: it is left alone and the save fails with the
    // reason, unless OverwriteDamaged says the user was asked and agreed.
    TQMWriteResult Save(const QString& FileName, bool OverwriteDamaged = false) const;

    // The whole file's content as Save writes it.
    QByteArray ToJson() const;
    // Replaces the set by the content of Json; false with Error (the place and the reason) and
    // an empty set when it is not a valid ignore file.
    bool FromJson(const QByteArray& Json, QString& Error);

    bool IsIgnored(const TQMLangItem& Item, QAnyStringView Id) const;
    bool IsIgnored(quint32 OValueCRC, quint32 OwnerCRC, QAnyStringView Id) const;
    bool IsSwitchedOff(QAnyStringView Id) const;
    // Whether the group named Group is one menu or one dialog ("These strings share one menu").
    bool IsOneMenu(QStringView Group) const;

    // False when the string already had that ignore (AddIgnore) or did not have it (RemoveIgnore).
    bool AddIgnore(const TQMLangItem& Item, QAnyStringView Id, const QString& Note = {});
    bool RemoveIgnore(const TQMLangItem& Item, QAnyStringView Id);
    // False when nothing changed.
    bool SetSwitchedOff(QAnyStringView Id, bool Off);
    // Marks the group named Group as one menu or dialog, or no longer; false when nothing changed.
    // The caller saves the set and gives it to the checker again (TQMProjectChecker::SetIgnores).
    bool SetOneMenu(const QString& Group, bool OneMenu);

    const std::vector<TQMCheckIgnore>& Ignores() const { return FIgnores; }
    const QStringList& SwitchedOff() const { return FSwitchedOff; }
    const QStringList& OneMenuGroups() const { return FOneMenu; }
    // The limits of the check `fit` for this project and its groups.
    const TQMFitSettings& Fit() const { return FFit; }
    TQMFitSettings& Fit() { return FFit; }
    bool IsEmpty() const { return FIgnores.empty() && FSwitchedOff.isEmpty() && FOneMenu.isEmpty() && FFit.IsEmpty(); }
    void Clear();

    friend bool operator==(const TQMCheckIgnores& A, const TQMCheckIgnores& B) {
        return A.FIgnores == B.FIgnores && A.FSwitchedOff == B.FSwitchedOff && A.FOneMenu == B.FOneMenu &&
               A.FFit == B.FFit;
    }

private:
    static quint64 Key(quint32 OValueCRC, quint32 OwnerCRC) { return quint64(OValueCRC) << 32 | OwnerCRC; }
    void RebuildIndex();

    std::vector<TQMCheckIgnore> FIgnores; // in file order; new ones at the end
    QStringList FSwitchedOff;
    QStringList FOneMenu;                  // group names, in file order
    QMultiHash<quint64, qsizetype> FIndex; // hashes -> position in FIgnores
    TQMFitSettings FFit;
};
