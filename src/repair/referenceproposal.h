#ifndef REFERENCEPROPOSAL_H
#define REFERENCEPROPOSAL_H

#include <QString>

// The reference the viewer proposes for a recording cut short: of the
// healthy recordings in its folder with its suffix, the one nearest to it in
// time whose video format its first pictures decode with, at its size.
// Empty when there is none.
QString proposeReference(const QString &recording);

#endif
