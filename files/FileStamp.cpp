/*
 * Stamps a file for change detection. On Linux, stat gives nanosecond times plus device and inode.
 * Elsewhere, QFileInfo gives millisecond times and leaves Device and Inode at zero. Comparison
 * reports Deleted only when a file vanished; any other difference counts as Changed.
 */
#include "files/FileStamp.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

TQMFileStamp TQMFileStamp::Of(const QString& FileName) {
    TQMFileStamp stamp;
#ifdef Q_OS_LINUX
    struct stat st {};
    // An empty name or a failed stat gives the default stamp with Exists false.
    if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Size = st.st_size;
    stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.Device = quint64(st.st_dev);
    stamp.Inode = quint64(st.st_ino);
#else
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.exists())
        return stamp;
    stamp.Exists = true;
    stamp.Size = info.size();
    // Milliseconds times 1,000,000 gives nanoseconds, so the last six digits are always zero.
    stamp.ModifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

TQMFileChange CompareFileStamps(const TQMFileStamp& Before, const TQMFileStamp& Now) {
    if (Before.Exists && !Now.Exists)
        return TQMFileChange::Deleted;
    return Before == Now ? TQMFileChange::Unchanged : TQMFileChange::Changed;
}
