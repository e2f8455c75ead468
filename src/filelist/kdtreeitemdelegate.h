#pragma once

#include <QPoint>
#include <QStyledItemDelegate>

#include <memory>

class KdDeviceTreeView;
class QPushButton;

// Paints each file list row (a clip's name and size, a trip's start, length,
// distance and clip count, the delete button) and turns a release
// over a row's delete button into the view's willDeleteFileSignal.
class KdTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    KdTreeItemDelegate(KdDeviceTreeView *view, QObject *parent = nullptr);
    ~KdTreeItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Gives the pointer its normal shape back once it is off the delete button.
    void restorePointer();
    // A new press anywhere in the list: the release of an earlier double-click
    // on the delete button is no longer pending, wherever it ended.
    void pressStarted();

private:
    void showPointingHand();
    void paintRecording(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintTrip(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    static void paintChannelMarks(QPainter *painter, int top, const QStringList &marks, const QColor &colour);

    // Never shown: its style sheet picks the plain or highlighted bin picture.
    std::unique_ptr<QPushButton> m_deleteButton;
    // State of the delete button under the pointer: -1 none, 0 hovered, 1 pressed.
    int m_buttonState = -1;
    QPoint m_mousePos;
    KdDeviceTreeView *m_view;
    bool m_pointingHand = false;
    bool m_swallowRelease = false;
};
