/*
 * Keeps a project's own spelling words as a list in the order they were added, with two sets built
 * from it for lookup. One set holds every word as written; the other holds the all-lower-case
 * words, which also accept other casings. Add and Remove keep the sets in step with the list. Load
 * clears everything and then reads a file line by line through Add, and Save writes the list back
 * in order.
 */
#include "spelling/ProjectDictionary.h"

#include "files/AtomicWrite.h"
#include "files/BoundedFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Counted in UTF-16 code units, as QStringView sizes are.
constexpr qsizetype kMaxWordLength = 200;

bool IsAllLower(QStringView Word) {
    for (const QChar c : Word) {
        if (c.isUpper() || c.isTitleCase())
            return false;
    }
    return true;
}

bool IsValidWord(QStringView Word) {
    if (Word.isEmpty() || Word.size() > kMaxWordLength)
        return false;
    for (const QChar c : Word) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString ProjectDictionaryPath(const QString& ProjectPath) {
    return ProjectPath + QStringLiteral(".dic.txt");
}

void TQMProjectDictionary::Clear() {
    FWords.clear();
    FExact.clear();
    FAnyCase.clear();
}

void TQMProjectDictionary::Index(const QString& Word) {
    FExact.insert(Word);
    if (IsAllLower(Word))
        FAnyCase.insert(Word);
}

bool TQMProjectDictionary::Contains(QStringView Word) const {
    if (FExact.isEmpty())
        return false;
    // QSet has no lookup by view; the words checked are short.
    const QString word = Word.toString();
    // The lower-cased lookup lets "pinsel" accept "Pinsel" and "PINSEL", but a stored "Pinsel"
    // accepts only itself.
    return FExact.contains(word) || (!FAnyCase.isEmpty() && FAnyCase.contains(word.toLower()));
}

bool TQMProjectDictionary::Add(QStringView Word) {
    if (!IsValidWord(Word) || FExact.contains(Word.toString()))
        return false;
    FWords << Word.toString();
    Index(FWords.back());
    return true;
}

bool TQMProjectDictionary::Remove(QStringView Word) {
    const qsizetype at = FWords.indexOf(Word);
    if (at < 0)
        return false;
    FWords.removeAt(at);
    // The sets are rebuilt from the remaining list so that they mirror it exactly.
    FExact.clear();
    FAnyCase.clear();
    for (const QString& word : std::as_const(FWords))
        Index(word);
    return true;
}

bool TQMProjectDictionary::Load(const QString& FileName, QString& Error) {
    Clear();
    // A missing file is a project nobody taught a word yet.
    if (!QFileInfo::exists(FileName) && !QFileInfo(FileName).isSymLink())
        return true;
    // A dangling symbolic link goes on to the read, so it is reported rather than treated as a
    // missing file.
    QByteArray data;
    if (const TQMLoadResult read = ReadBoundedFile(FileName, kProjectDictionaryBound, data); !read) {
        Error = read.Message();
        return false;
    }
    // A UTF-8 byte order mark is dropped so that it does not become part of the first word.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const auto fail = [&](qsizetype Line, const QString& Why) {
        Clear();
        Error =
            QStringLiteral("\"%1\" is not a valid project dictionary: line %2: %3").arg(FileName).arg(Line).arg(Why);
        return false;
    };
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return fail(text.left(text.indexOf(QChar::ReplacementCharacter)).count(u'\n') + 1,
                    QStringLiteral("not UTF-8 text"));
    qsizetype line = 0;
    for (QStringView entry : QStringView(text).split(u'\n')) {
        ++line;
        // Trimming also removes the CR of CRLF line ends.
        entry = entry.trimmed();
        if (entry.isEmpty() || entry.startsWith(u'#'))
            continue;
        if (entry.size() > kMaxWordLength)
            return fail(line, QStringLiteral("longer than %1 characters").arg(kMaxWordLength));
        if (!IsValidWord(entry))
            return fail(line, QStringLiteral("more than one word"));
        // A word repeated in the file is ignored by Add.
        Add(entry);
    }
    return true;
}

TQMWriteResult TQMProjectDictionary::Save(const QString& FileName) const {
    QByteArray bytes;
    for (const QString& word : FWords)
        bytes += word.toUtf8() + '\n';
    return WriteFileAtomically(FileName, [&bytes](QIODevice& Device, QString& Error) {
        return WriteAll(Device, bytes.constData(), bytes.size(), Error);
    });
}
