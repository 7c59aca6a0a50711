#pragma once
// The check that every button and toolbar action of a window shows its symbol without depending on the fonts
// installed: it has an icon, or its text consists of characters the button's font holds (the "&" of a mnemonic
// stripped). A text the button shows beside its icon is checked as well. Beyond Latin-1 only letters, digits,
// punctuation, marks and spaces may stand in a text: a symbol character there (an arrow, a triangle, a printer)
// counts as a fault even where this machine's fonts happen to hold it.
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "QStringPrinter.h"

namespace tz8::test {

// The text as the button draws it: "&&" stands for "&", a single "&" marks the mnemonic and is not drawn.
inline QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// Empty when every character of the text can be drawn with the font; else the first character that cannot.
inline QString SymbolTextFault(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  for (char32_t c : WithoutMnemonic(text).toUcs4()) {
    const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (!metrics.inFontUcs4(c)) return code + QStringLiteral(" is not in the font ") + font.family();
    if (c > 0xFF) {
      switch (QChar::category(c)) {
        case QChar::Symbol_Math:
        case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier:
        case QChar::Symbol_Other:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
          return code + QStringLiteral(" is a symbol character");
        default:
          break;
      }
    }
  }
  return {};
}

inline QString ButtonName(const QAbstractButton* b) {
  QString name = QString::fromLatin1(b->metaObject()->className());
  if (!b->objectName().isEmpty()) name += u' ' + b->objectName();
  name += QStringLiteral(" \"") + b->text() + u'"';
  if (!b->toolTip().isEmpty()) name += QStringLiteral(" (") + b->toolTip() + u')';
  for (const QObject* p = b->parent(); p != nullptr; p = p->parent()) {
    if (!p->objectName().isEmpty()) {
      name += QStringLiteral(" in ") + p->objectName();
      break;
    }
  }
  return name;
}

// Whether the button draws its text (a tool button showing only its icon does not).
inline bool ShowsText(const QAbstractButton* b) {
  if (b->icon().isNull()) return true;
  if (auto* tool = qobject_cast<const QToolButton*>(b)) return tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
  return true;
}

// One line per button or toolbar action of the window (and its children, hidden ones too) whose symbol depends
// on the fonts installed.
inline QStringList ButtonSymbolFaults(const QWidget* window) {
  QStringList faults;
  QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
  if (auto* self = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(window))) buttons.prepend(self);
  for (const QAbstractButton* b : buttons) {
    if (!ShowsText(b)) continue;
    const QString fault = SymbolTextFault(b->text(), b->font());
    if (!fault.isEmpty()) faults << ButtonName(b) + QStringLiteral(": ") + fault;
  }
  for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
    for (const QAction* a : bar->actions()) {
      if (a->isSeparator() || !a->icon().isNull()) continue;
      const QWidget* shown = bar->widgetForAction(const_cast<QAction*>(a));
      const QString fault = SymbolTextFault(a->iconText(), shown != nullptr ? shown->font() : bar->font());
      if (!fault.isEmpty()) faults << QStringLiteral("action \"") + a->text() + QStringLiteral("\": ") + fault;
    }
  }
  return faults;
}

}  // namespace tz8::test
