#pragma once
// Page 2 of the device finder, shown while a search runs: the waiting text, the port of the probe that ended last,
// and the progress over the probes.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tz8::finder {

class TWaitPage : public QWidget {
 public:
  explicit TWaitPage(QWidget* parent = nullptr);
  void LoadLanguageRes();

  QLabel* Label1;
  QLabel* lblSearch;
  QProgressBar* ProgressBar1;
};

}  // namespace tz8::finder
