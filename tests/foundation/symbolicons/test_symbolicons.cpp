// The painted symbol icons (each drawn, each its own picture, crisp at every size) and the check the window tests
// apply to every button: an icon, or a text whose characters the button's font holds, symbols beyond Latin-1
// refused.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cstdio>
#include <set>
#include <utility>

#include "../guisupport/ButtonSymbols.h"
#include "../guisupport/GuiTestSupport.h"
#include "SymbolIcons.h"

using namespace tz8;

namespace {

constexpr TSymbol cAllSymbols[] = {TSymbol::Print,     TSymbol::Settings,  TSymbol::GridBottom, TSymbol::GridLeft,
                                   TSymbol::GridRight, TSymbol::ArrowDown, TSymbol::ArrowLeft,  TSymbol::ArrowRight,
                                   TSymbol::Autoscale, TSymbol::Undo,      TSymbol::GoToTime,   TSymbol::GoToStart,
                                   TSymbol::First,     TSymbol::Prior,     TSymbol::Next,       TSymbol::Last,
                                   TSymbol::Up};

// The icon at the size in pixels, whatever scale the screen of this machine has.
QPixmap PixmapAt(const QIcon& icon, int size) { return icon.pixmap(QSize(size, size), 1.0); }

// The pixels with ink (not transparent) of the icon at the size, as a picture key.
QByteArray InkMask(const QIcon& icon, int size) {
  const QImage image = PixmapAt(icon, size).toImage().convertToFormat(QImage::Format_ARGB32);
  QByteArray mask;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask += qAlpha(image.pixel(x, y)) > 96 ? '#' : '.';
  return mask;
}

// A character the font cannot draw on this machine, found at run time (which characters the installed fonts hold
// differs from machine to machine): a symbol if one is missing, else a code point of a plane where nothing is
// assigned; 0 where the fonts hold even those.
char32_t CharacterMissingFrom(const QFont& font) {
  const QFontMetrics metrics(font);
  const std::pair<char32_t, char32_t> symbolBlocks[] = {{0x2300, 0x2400}, {0x2B00, 0x2C00}, {0x1F000, 0x1FC00}};
  for (const auto& [from, to] : symbolBlocks) {
    for (char32_t c = from; c < to; ++c)
      if (QChar::category(c) == QChar::Symbol_Other && !metrics.inFontUcs4(c)) return c;
  }
  for (char32_t c = 0x50000; c < 0x50100; ++c)
    if (!metrics.inFontUcs4(c)) return c;
  return 0;
}

class SymbolIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

TEST_F(SymbolIcons, EverySymbolIsDrawnAsItsOwnPictureAtEverySize) {
  std::set<QByteArray> pictures;
  for (TSymbol symbol : cAllSymbols) {
    SCOPED_TRACE(int(symbol));
    const QIcon icon = SymbolIcon(symbol);
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48}) {
      EXPECT_EQ(PixmapAt(icon, size).size(), QSize(size, size));  // drawn at that size, not scaled up
      const QByteArray mask = InkMask(icon, size);
      const auto ink = mask.count('#');
      EXPECT_GT(ink, size * size / 20) << size;  // clearly visible
      EXPECT_LT(ink, size * size * 3 / 4) << size;
    }
    pictures.insert(InkMask(icon, 16));
  }
  EXPECT_EQ(pictures.size(), std::size(cAllSymbols));  // no two symbols look the same
}

TEST_F(SymbolIcons, TheCheckAcceptsIconsAndTextsOfTheFontAndNamesEveryOtherButton) {
  QWidget window;
  auto* missing = new QToolButton(&window);
  const char32_t lacking = CharacterMissingFrom(missing->font());
  const char32_t shown = lacking != 0 ? lacking : U'\u2399';  // a printer symbol where the font lacks nothing
  const QString lackingText = QString::fromUcs4(&shown, 1);
  const QString lackingCode = QStringLiteral("U+%1").arg(uint(shown), 4, 16, QLatin1Char('0')).toUpper();
  missing->setText(lackingText);
  auto* arrow = new QPushButton(QString::fromUtf8("\u25B6"), &window);        // a triangle, a symbol character
  auto* icon = new QToolButton(&window);
  icon->setText(lackingText);  // not drawn: the tool button shows only its icon
  icon->setIcon(SymbolIcon(TSymbol::Print));
  auto* plain = new QPushButton(QStringLiteral("&Speichern && Schlie\u00DFen ..."), &window);
  auto* apostrophe = new QPushButton(QString::fromUtf8("Nom d\u2019utilisateur"), &window);  // punctuation
  auto* empty = new QToolButton(&window);
  auto* bar = new QToolBar(&window);
  bar->addAction(QString::fromUtf8("\u21B6"));
  bar->addAction(SymbolIcon(TSymbol::Undo), QString::fromUtf8("\u21B6"));
  Q_UNUSED(icon);
  Q_UNUSED(plain);
  Q_UNUSED(apostrophe);
  Q_UNUSED(empty);

  const QStringList faults = test::ButtonSymbolFaults(&window);
  const auto named = [&](const QString& part) {
    return std::count_if(faults.begin(), faults.end(), [&](const QString& f) { return f.contains(part); });
  };
  if (lacking != 0) {
    EXPECT_EQ(named(lackingCode + " is not in the font"), 1) << faults.join('\n').toStdString();
  } else {
    std::printf("Every character tried is in the fonts of this machine: a missing one is not shown.\n");
  }
  EXPECT_EQ(named("U+25B6"), 1);
  EXPECT_EQ(named("action \""), 1);  // the toolbar action without an icon (its tool button is named too)
  EXPECT_EQ(faults.size(), 4) << faults.join('\n').toStdString();

  // a push button draws its text beside its icon: the text counts
  arrow->setIcon(SymbolIcon(TSymbol::Next));
  EXPECT_EQ(named("U+25B6"), 1);
  missing->setIcon(SymbolIcon(TSymbol::Print));
  EXPECT_EQ(test::ButtonSymbolFaults(&window).size(), 3);
}

TEST(ButtonSymbolText, TheMnemonicIsStrippedAndADoubledAmpersandIsShown) {
  EXPECT_EQ(test::WithoutMnemonic("&Datei"), "Datei");
  EXPECT_EQ(test::WithoutMnemonic("A && B"), "A & B");
  EXPECT_EQ(test::WithoutMnemonic("Sa&ve"), "Save");
  EXPECT_EQ(test::WithoutMnemonic("&&&x"), "&x");
}

}  // namespace
