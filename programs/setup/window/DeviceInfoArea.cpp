// The information area of the set-up window: what the last command told about the connected logger.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "DeviceInfo.h"
#include "KeldaT9.h"
#include "MainWindow.h"

namespace tz8::setup {

void TfrmMain::CreateInfoArea(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  auto* left = new QGridLayout;
  // Puts a caption and its value label in row r, both top-aligned so that multi-line values line
  // up.
  const auto pair = [parent, left](int r, QLabel*& caption, QLabel*& value) {
    caption = new QLabel(parent);
    value = new QLabel(parent);
    left->addWidget(caption, r, 0, Qt::AlignTop);
    left->addWidget(value, r, 1, Qt::AlignTop);
  };
  pair(0, lblInfoState, lblState);
  // The extra state text has no caption of its own and sits in the value column under the state.
  lblStateEx = new QLabel(parent);
  left->addWidget(lblStateEx, 1, 1);
  pair(2, lblInfoSN, lblSN);
  pair(3, lblInfoVersion, lblVersion);
  pair(4, lblInfoFree, lblFreeMemory);
  pair(5, lblInfoTime, lblTimeDiff);
  // The stretch row below the last pair keeps the pairs packed at the top.
  left->setRowStretch(6, 1);
  left->setColumnStretch(1, 1);
  row->addLayout(left, 1);

  auto* right = new QGridLayout;
  right->setVerticalSpacing(0);
  for (int i = 0; i < 15; ++i) {
    lblCHName[size_t(i)] = new QLabel(parent);
    lblCH[size_t(i)] = new QLabel(parent);
    lblCH[size_t(i)]->setObjectName(QStringLiteral("lblCH%1").arg(i));
    // Position 14 (the battery) stands apart at the bottom.
    const int r = i == 14 ? 15 : i;
    right->addWidget(lblCHName[size_t(i)], r, 0);
    right->addWidget(lblCH[size_t(i)], r, 1);
  }
  // Row 14 stays empty; its minimum height leaves a small gap before the battery row at 15.
  right->setRowMinimumHeight(14, 6);
  right->setColumnMinimumWidth(1, 120);
  row->addLayout(right, 1);
}

void TfrmMain::ShowChannelNames() {
  // Positions are recomputed from the current model. All 15 label pairs are cleared first, so
  // positions no channel uses stay empty, and each shown channel reads "?" until ShowChannelValues
  // runs.
  FDispChannelPos = ChannelPositions(*CurrentKelda);
  for (size_t i = 0; i < 15; ++i) {
    lblCHName[i]->clear();
    lblCH[i]->clear();
  }
  for (int ch = 0; ch < 15; ++ch) {
    const uint8_t pos = FDispChannelPos[size_t(ch)];
    // Channels without a position, or with one beyond the 15 labels, are skipped. For example, a
    // channel at position 0 fills the top row.
    if (pos == cNO_POSITION || pos > 14) continue;
    lblCHName[pos]->setText(CurrentKelda->GetChName(uint8_t(ch)));
    lblCH[pos]->setText(QStringLiteral("?"));
  }
}

void TfrmMain::ShowChannelValues() {
  // Uses the positions from the last ShowChannelNames, which must have run for the same logger.
  for (int ch = 0; ch < 15; ++ch) {
    const uint8_t pos = FDispChannelPos[size_t(ch)];
    if (pos == cNO_POSITION || pos > 14) continue;
    lblCH[pos]->setText(ChannelValueText(*CurrentKelda, ch));
  }
}

void TfrmMain::ShowDeviceInfo() {
  const TKelda& k = *CurrentKelda;
  lblType->setText(k.GetTypeName());
  // The name caption and value are made visible on every call.
  lblDispName->show();
  lblName->show();
  lblName->setText(k.NAME);
  const TStateText state = StateText(k);
  lblState->setText(state.state);
  lblStateEx->setText(state.stateEx);
  lblVersion->setText(VersionText(k));
  lblSN->setText(QString::number(k.SN));
  lblFreeMemory->setText(FreeMemoryText(k));
  lblTimeDiff->setText(TimeDiffText(k));
}

}  // namespace tz8::setup
