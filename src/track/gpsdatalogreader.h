#ifndef GPSDATALOGREADER_H
#define GPSDATALOGREADER_H

#include <QString>

#include "track/gpsreader.h"

// A card-root "GPSData000001.txt": the fixes of every clip on the card, one
// line each, naming the clip it belongs to:
//   $V02,<unix seconds>,<A|V>,<ddmm.mmmm>,<N|S>,<dddmm.mmmm>,<E|W>,<cm/s>,
//   <course>,<f9>,<f10>,<f11>,<clip>
// The camera's clock runs 8 hours behind UTC. Fields 9 to 11 are not
// read. The reader keeps the lines of one clip: the one at clipPath, given
// relative to the card root.
class GpsDataLogReader : public GpsReader
{
public:
    explicit GpsDataLogReader(const QString &clipPath);
    const char *family() const override { return "GPSData card log"; }
    bool detect(const MediaFile &file) const override;
    void read(const MediaFile &file, GpsReadResult *result) const override;

private:
    QString m_clipPath;
};

// Where a clip name inside a card-root log points: a path relative to the
// card root ("/" separators, no "." or ".."), or empty when it would lead
// outside the card (a ".." past the root, another drive). "\" counts as a
// separator and a leading one or a drive letter as the card root, as the
// cameras write them.
QString cardRelativePath(const QString &name);

#endif
