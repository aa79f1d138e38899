#pragma once

#include "files/IoResult.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// The words a translator taught the spell check for one project: names of the program's tools,
// its own terms. Kept beside the project as NAME.qlp.dic.txt so they travel with it: a UTF-8
// text file with one word a line, in the order they were added; blank lines and lines starting
// with "#" are passed over when read.
//
// A word in small letters also stands for its capitalised and all-capital forms ("pinsel" accepts
// "Pinsel" and "PINSEL"), as in a Hunspell dictionary; any other word stands for itself only.

// The project dictionary of the project ProjectPath: "PROJECT.qlp.dic.txt" in the same folder.
QString ProjectDictionaryPath(const QString& ProjectPath);

class TQMProjectDictionary {
public:
    // Reads FileName. A missing file is an empty dictionary and a success. A file that is not a
    // regular file, is larger than 16 MiB (files/BoundedFile.h), is not UTF-8 or has a line longer than 200 characters
    // leaves the dictionary empty and returns false with Error naming the file, the line and the
    // reason; the caller goes on with the empty dictionary and tells the user.
    bool Load(const QString& FileName, QString& Error);
    // Writes the words to FileName atomically, one a line.
    TQMWriteResult Save(const QString& FileName) const;

    // False when the word was there already, or is empty, has a blank in it or is longer than
    // 200 characters.
    bool Add(QStringView Word);
    bool Remove(QStringView Word);
    bool Contains(QStringView Word) const;

    const QStringList& Words() const { return FWords; }
    bool IsEmpty() const { return FWords.isEmpty(); }
    void Clear();

private:
    void Index(const QString& Word);

    QStringList FWords; // in the order added
    QSet<QString> FExact;
    QSet<QString> FAnyCase; // the words in small letters, which accept their capitalised forms
};
