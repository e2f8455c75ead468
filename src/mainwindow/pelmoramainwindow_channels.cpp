/*
 * Finds which listed recordings are channels of one moment and decides which of them plays, lends
 * its track, names a snapshot or comes next. The starting point is the list: its paths are paired
 * into a moment whose first path is the main channel. enterMomentOf stores that moment in
 * m_moment, and channelsOf, nextListedMoment and snapshotNames then read it, so it has to be
 * entered before they can answer for a new file. The menu part changes how the display arranges
 * the pictures.
 */
#include "mainwindow/pelmoramainwindow.h"

#include "ui_pelmoramainwindow.h"

#include "playback/kdplaywidget.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace {

// Front, rear and inside: the most channels cameras record.
const int kMostOtherChannels = 2;

// Looks the text up under the context "Channels", not under the window's class as tr() would, so
// the translations must be filed under that name.
QString channelText(const char *text)
{
    return QCoreApplication::translate("Channels", text);
}

} // namespace

void PelmoraMainWindow::setUpChannels()
{
    // m_playback starts as null in the class, so it has to exist before this runs.
    for (int i = 0; i < kMostOtherChannels; ++i)
        m_playback->addChannel(m_ui->widget_display->channelSink(i));
}

ChannelMoment PelmoraMainWindow::listedMomentOf(const VoFileInfoModel *file) const
{
    QStringList listed;
    for (const VoFileInfoModel *entry : m_playlist->files())
        listed << entry->filePath();
    ChannelMoment moment = momentOf(file->filePath(), listed);
    // paths and channels run in parallel, so both lose their last entry together. The main channel
    // stands first and survives: of four paths, one pass drops the fourth and leaves 1 + 2.
    while (moment.paths.size() > 1 + kMostOtherChannels) {
        moment.paths.removeLast();
        moment.channels.removeLast();
    }
    return moment;
}

// The main channel of file's moment: the one with the sound and the clock
// the others follow.
VoFileInfoModel *PelmoraMainWindow::enterMomentOf(VoFileInfoModel *file)
{
    // Stored before the lookup, so m_moment describes the new file even when the main channel is
    // not found in the list and file itself is returned.
    m_moment = listedMomentOf(file);
    VoFileInfoModel *main = m_playlist->find(m_moment.paths.first());
    return main ? main : file;
}

QStringList PelmoraMainWindow::channelsOf(const VoFileInfoModel *file) const
{
    // The moment playing wins over the trip book's pairing. The book is asked by identityPath(),
    // while m_moment holds filePath() values.
    if (m_moment.paths.contains(file->filePath()))
        return m_moment.paths;
    return m_trips->momentOf(file->identityPath());
}

VoFileInfoModel *PelmoraMainWindow::trackFileOf(VoFileInfoModel *file) const
{
    // Paths no longer in the list are skipped, and the order with the main channel first is kept
    // for channelWithTrack. Its null result falls back to file, so callers get a track whenever
    // they pass one.
    QList<VoFileInfoModel *> channels;
    for (const QString &path : channelsOf(file)) {
        if (VoFileInfoModel *channel = m_playlist->find(path))
            channels << channel;
    }
    VoFileInfoModel *track = channelWithTrack(channels);
    return track ? track : file;
}

VoFileInfoModel *PelmoraMainWindow::shownTrack() const
{
    VoFileInfoModel *current = m_playlist->current();
    return current ? trackFileOf(current) : nullptr;
}

// Past the channels of the moment playing, which the list shows as one row;
// the next moment's main channel, so that it plays large as its row says,
// even when another channel of it was written first.
VoFileInfoModel *PelmoraMainWindow::nextListedMoment() const
{
    // The test row >= 1 ends the search at once when the start row is 0, as it would be for a
    // rowOf result of -1; without it, the search would begin at the top of the list.
    for (int row = m_playlist->rowOf(m_playlist->current()) + 1; row >= 1 && row < m_playlist->count(); ++row) {
        VoFileInfoModel *entry = m_playlist->at(row);
        if (m_moment.paths.contains(entry->filePath()))
            continue;
        VoFileInfoModel *main = m_playlist->find(listedMomentOf(entry).paths.first());
        return main ? main : entry;
    }
    return nullptr;
}

// One picture per channel, the same time in every name and the channel after it.
QStringList PelmoraMainWindow::snapshotNames(const QString &name) const
{
    // With a single channel, or none besides the main one in the player, the plain name is enough.
    // Otherwise the names follow the order of m_moment.channels.
    if (m_moment.paths.size() < 2 || m_playback->channelCount() == 0)
        return {name};
    QStringList names;
    for (ClipChannel channel : m_moment.channels) {
        const QString word = clipChannelName(channel);
        names << (word.isEmpty() ? name : name + QLatin1Char('_') + word);
    }
    return names;
}

void PelmoraMainWindow::addChannelActions(QMenu *menu)
{
    KdPlayWidget *display = m_ui->widget_display;
    // Without other channels there is nothing to arrange, so the menu does not even get the
    // separator.
    if (display->channelCount() == 0)
        return;
    menu->addSeparator();
    const ChannelArrangement arrangement = display->arrangement();
    QAction *sideBySide = menu->addAction(channelText("并排显示"));
    sideBySide->setCheckable(true);
    sideBySide->setChecked(arrangement.view == ChannelView::SideBySide);
    // Reads the arrangement again when toggled and changes one field, so the corner and size in
    // force are kept.
    connect(sideBySide, &QAction::toggled, this, [display](bool on) {
        ChannelArrangement changed = display->arrangement();
        changed.view = on ? ChannelView::SideBySide : ChannelView::PictureInPicture;
        display->setArrangement(changed);
    });
    connect(menu->addAction(channelText("交换画面")), &QAction::triggered, this, [display] { display->swapWithMain(1); });

    QMenu *corner = menu->addMenu(channelText("小画面位置"));
    auto *corners = new QActionGroup(corner);
    const QList<QPair<InsetCorner, QString>> cornerTexts{{InsetCorner::TopLeft, channelText("左上")},
                                                         {InsetCorner::TopRight, channelText("右上")},
                                                         {InsetCorner::BottomLeft, channelText("左下")},
                                                         {InsetCorner::BottomRight, channelText("右下")}};
    for (const auto &entry : cornerTexts) {
        QAction *action = corner->addAction(entry.second);
        action->setCheckable(true);
        action->setChecked(arrangement.corner == entry.first);
        corners->addAction(action);
        const InsetCorner where = entry.first;
        // Choosing a corner also leaves the side-by-side view, since the corner places the inset
        // picture. where is a copy for each action, as the loop's entry does not outlive its pass.
        connect(action, &QAction::triggered, this, [display, where] {
            ChannelArrangement changed = display->arrangement();
            changed.view = ChannelView::PictureInPicture;
            changed.corner = where;
            display->setArrangement(changed);
        });
    }
    QMenu *size = menu->addMenu(channelText("小画面大小"));
    auto *sizes = new QActionGroup(size);
    // The divisor is both the stored value and the key to the label: 4 is shown as a quarter, 3 as
    // a third. As with the corners, a choice switches to picture in picture.
    for (int divisor : {4, 3}) {
        QAction *action = size->addAction(divisor == 4 ? channelText("四分之一") : channelText("三分之一"));
        action->setCheckable(true);
        action->setChecked(arrangement.insetDivisor == divisor);
        sizes->addAction(action);
        connect(action, &QAction::triggered, this, [display, divisor] {
            ChannelArrangement changed = display->arrangement();
            changed.view = ChannelView::PictureInPicture;
            changed.insetDivisor = divisor;
            display->setArrangement(changed);
        });
    }
}
