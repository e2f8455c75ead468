#pragma once

#include <QList>
#include <QVector>
#include <QtGlobal>

class VoGPSModel;

// The bumps of a recording: samples whose total acceleration departs from
// 1 g by more than thresholdG. A run of such samples is one event, found at
// its first sample. Samples reading 0 on every axis carry no G data and are
// never part of an event, so a file without G data has none.
QList<int> gsensorEventSamples(const QVector<VoGPSModel> &samples, double thresholdG);

// Where an event's sample lies in the recording, the samples taken as evenly
// spread over its length (as the telemetry shows them): 0 to just under 1.
double eventFraction(int sample, int sampleCount);

// Seeking to an event starts this long before it, so the bump is seen coming.
constexpr qint64 kEventLeadMs = 2000;

// The time to seek to for the next (forward) or previous event from nowMs,
// or -1 when there is none. eventTimesMs ascend. The next event is the first
// whose lead-in starts after now, so repeated presses walk on; the previous
// one is the last before now, so a press just after a jump goes further back.
qint64 eventSeekTime(const QList<qint64> &eventTimesMs, qint64 nowMs, bool forward);
