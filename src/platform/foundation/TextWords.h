#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace platform {

// Words as the text's language sees them (QTextBoundaryFinder), where a word is a
// stretch between word boundaries that holds at least one letter or digit: spaces,
// punctuation and emoji alone are not words.
// The block gets each word's UTF-16 position and length; setting stop ends early.
void enumerateWords(QStringView text, const std::function<void(qsizetype start, qsizetype length, bool& stop)>& block);
qsizetype wordCount(QStringView text);

} // namespace platform
