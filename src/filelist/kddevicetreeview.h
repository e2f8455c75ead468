#pragma once

#include <QList>
#include <QModelIndex>
#include <QTreeView>

#include <memory>

class KdTreeItemDelegate;
class QStandardItemModel;
class VoFileInfoModel;

// The playlist panel's list: one row per recording, painted by
// KdTreeItemDelegate. Rows hold their file model under Qt::UserRole + 1
// without owning it.
class KdDeviceTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit KdDeviceTreeView(QWidget *parent);
    ~KdDeviceTreeView() override;

    // Rebuilds every row in list order and stores each row's index in its
    // file model; scrolls to the current file.
    void setFileList(const QList<VoFileInfoModel *> &files);

signals:
    // The mouse button was released over the delete button of this row.
    void willDeleteFileSignal(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QStandardItemModel *m_itemModel;
    std::unique_ptr<KdTreeItemDelegate> m_delegate;
};
