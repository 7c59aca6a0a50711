/*
 * Implements the answer seam of DialogScript.h: the JSON form of a dialog request, the parsing of
 * answer-file lines, a queue answerer that records what was shown, and the choice of the answerer
 * in force. An answerer installed with SetDialogAnswerer takes precedence. Otherwise the answerer
 * built once from the file named by TZ8_DIALOG_ANSWERS is used; when that variable is empty, there
 * is none. A dialog calls Answer first and Shown once its result is known.
 */
#include "DialogScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <memory>

namespace tz8 {
namespace {

// Only the first 1 MiB of an answer file is read. A line cut at that limit is parsed as it stands
// and is skipped unless it still forms a JSON object.
constexpr qint64 cMAX_ANSWER_FILE = 1 << 20;

// The names of TDialogKind in enum order: ToJson indexes this array and FromJson searches it.
const char* const cKindNames[] = {"message", "open", "save", "folder", "color"};

TDialogAnswerer* gInstalled = nullptr;

QJsonArray ToArray(const QStringList& list) { return QJsonArray::fromStringList(list); }

QStringList FromArray(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue& v : value.toArray()) list << v.toString();
  return list;
}

// The answerer of the answer file named by the environment, created at the first dialog.
TDialogAnswerer* EnvironmentAnswerer() {
  // Initialised on the first call only; the script then lives until the program ends.
  static std::unique_ptr<TDialogScript> script = []() -> std::unique_ptr<TDialogScript> {
    const QString fileName = qEnvironmentVariable(cDIALOG_ANSWERS_VARIABLE);
    if (fileName.isEmpty()) return nullptr;
    auto s = std::make_unique<TDialogScript>();
    s->EchoToStandardError = true;
    // An unreadable file still yields an answerer, with an empty queue, so every dialog is
    // cancelled instead of being shown to a person.
    if (!s->LoadFile(fileName))
      std::fprintf(stderr, "%s: cannot read %s; every dialog is cancelled\n", cDIALOG_ANSWERS_VARIABLE,
                   qPrintable(fileName));
    return s;
  }();
  return script.get();
}

}  // namespace

QJsonObject TDialogRequest::ToJson() const {
  QJsonObject o;
  o["kind"] = QString::fromLatin1(cKindNames[Kind]);
  o["caption"] = Caption;
  o["text"] = Text;
  // Only the fields that belong to the request's kind are written.
  if (Kind == dkMessage) {
    o["buttons"] = ToArray(Buttons);
    o["buttonNames"] = ToArray(ButtonNames);
    o["defaultButton"] = DefaultButton;
  }
  if (Kind == dkOpenFile || Kind == dkSaveFile || Kind == dkFolder) {
    o["folder"] = Folder;
    o["root"] = Root;
    o["fileName"] = FileName;
    o["filter"] = Filter;
    o["defaultExt"] = DefaultExt;
    o["options"] = ToArray(Options);
    o["multiSelect"] = MultiSelect;
  }
  if (Kind == dkColor) o["color"] = Color;
  o["answered"] = Answered;
  return o;
}

TDialogRequest TDialogRequest::FromJson(const QJsonObject& o) {
  TDialogRequest r;
  const QString kind = o["kind"].toString();
  // An unknown or missing kind leaves dkMessage.
  for (int i = 0; i < int(std::size(cKindNames)); ++i)
    if (kind == QLatin1String(cKindNames[i])) r.Kind = TDialogKind(i);
  r.Caption = o["caption"].toString();
  r.Text = o["text"].toString();
  r.Buttons = FromArray(o["buttons"]);
  r.ButtonNames = FromArray(o["buttonNames"]);
  r.DefaultButton = o["defaultButton"].toString();
  r.Folder = o["folder"].toString();
  r.Root = o["root"].toString();
  r.FileName = o["fileName"].toString();
  r.Filter = o["filter"].toString();
  r.DefaultExt = o["defaultExt"].toString();
  r.Options = FromArray(o["options"]);
  r.MultiSelect = o["multiSelect"].toBool();
  r.Color = o["color"].toInt();
  // A missing "answered" key reads as true.
  r.Answered = o["answered"].toBool(true);
  return r;
}

bool TDialogAnswer::FromScriptLine(const QString& line, TDialogAnswer& answer) {
  const QString trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return false;
  const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
  if (!doc.isObject()) return false;
  const QJsonObject o = doc.object();
  // The keys are tried in this order, so a line holding both "button" and "files" is a button
  // press. "confirm" and "cancel" count only when they are true.
  if (o.contains("button") && o["button"].isString()) {
    answer = Press(o["button"].toString());
  } else if (o.contains("files") && o["files"].isArray()) {
    answer = ChooseFiles(FromArray(o["files"]));
  } else if (o.contains("folder") && o["folder"].isString()) {
    answer = ChooseFolder(o["folder"].toString());
  } else if (o.contains("color") && o["color"].isDouble()) {
    answer = ChooseColor(o["color"].toInt());
  } else if (o["confirm"].toBool()) {
    answer = Confirm();
  } else if (o["cancel"].toBool()) {
    answer = Cancel();
  } else {
    return false;
  }
  return true;
}

bool TDialogScript::LoadFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(cMAX_ANSWER_FILE);
  for (const QByteArray& line : bytes.split('\n')) {
    TDialogAnswer answer;
    // Lines with no answer (blank, comment, not an object, no known key) are skipped without an
    // error.
    if (TDialogAnswer::FromScriptLine(QString::fromUtf8(line), answer)) Answers << answer;
  }
  return true;
}

TDialogAnswer TDialogScript::Answer(const TDialogRequest& request, QWidget* dialog) {
  // OnShow runs even when the queue is empty, so a test can render every dialog.
  if (OnShow) OnShow(request, dialog);
  if (Answers.isEmpty()) return TDialogAnswer::None();
  return Answers.takeFirst();
}

void TDialogScript::Shown(const TDialogRequest& request) {
  ShownDialogs << request;
  if (EchoToStandardError) {
    // A single compact JSON line per dialog keeps the stream readable line by line.
    const QByteArray line = QJsonDocument(request.ToJson()).toJson(QJsonDocument::Compact);
    std::fprintf(stderr, "%s%s\n", cDIALOG_RECORD_PREFIX, line.constData());
    std::fflush(stderr);
  }
}

TDialogAnswerer* SetDialogAnswerer(TDialogAnswerer* answerer) {
  TDialogAnswerer* previous = gInstalled;
  gInstalled = answerer;
  return previous;
}

TDialogAnswerer* ActiveDialogAnswerer() { return gInstalled != nullptr ? gInstalled : EnvironmentAnswerer(); }

}  // namespace tz8
