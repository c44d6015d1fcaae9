#pragma once
// Cuts a download address into pieces that a word-wrapping label can show one per line: an
// address has no blanks to break at. A url no wider than the available width stays whole;
// otherwise each piece is the longest run that, followed by one blank, is narrower than the
// available width (at least one character), and the last piece is the rest.

#include <QFontMetrics>
#include <QStringList>

QStringList splitSetupUrl(const QString &url, const QFontMetrics &metrics, int available);

// The label text for the pieces: each an HTML link with the target "setupUrl" for an http or https
// address, followed by a blank when there are several; other addresses are shown as text only.
// Pieces are HTML-escaped.
QString setupUrlLabelText(const QString &url, const QStringList &pieces);
