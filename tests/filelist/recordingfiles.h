#pragma once

#include "track/vofileinfomodel.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

// Per-file models of recordings of the given size. The files are sparse and
// named ".ts", from which no GPS log is extracted: the file list only shows
// names and sizes.
class RecordingFiles
{
public:
    explicit RecordingFiles(const QString &dir) : m_dir(dir) {}

    VoFileInfoModel *add(const QString &name, qint64 size)
    {
        QFile file(QDir(m_dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            return nullptr;
        file.close();
        m_models.push_back(std::make_unique<VoFileInfoModel>(name, file.fileName(), m_dir));
        return m_models.back().get();
    }

    QList<VoFileInfoModel *> all() const
    {
        QList<VoFileInfoModel *> list;
        for (const auto &model : m_models)
            list << model.get();
        return list;
    }

private:
    QString m_dir;
    std::vector<std::unique_ptr<VoFileInfoModel>> m_models;
};
