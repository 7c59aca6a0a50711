#pragma once
// Page 0 of the device finder: the hint, the three kinds of search (each a bullet, its description and its button)
// and the exit button.
#include <QWidget>

class QLabel;
class QPushButton;

namespace tz8::finder {

class TSelectPage : public QWidget {
 public:
  explicit TSelectPage(QWidget* parent = nullptr);
  void LoadLanguageRes();

  QLabel* Memo1;  // the hint
  QPushButton* btnClose;
  QLabel* Memo2;  // complete search
  QPushButton* btnSerachAll;
  QLabel* Memo3;  // quick search
  QPushButton* btnSearchFast;
  QLabel* Memo4;  // list
  QPushButton* btnSearchList;
};

}  // namespace tz8::finder
