#include "instruments/instrumentslog.h"

// Debug output (the chart's whole sample lists) is off unless enabled with
// QT_LOGGING_RULES="pelmora.instruments.debug=true".
Q_LOGGING_CATEGORY(lcInstruments, "pelmora.instruments", QtInfoMsg)
