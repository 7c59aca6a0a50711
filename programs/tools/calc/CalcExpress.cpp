#include "CalcExpress.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace tz8::calc {

const char* const cFunctionNames[17] = {"cos",    "sin",    "tan",    "ctg",    "abs",  "sgn",  "sqrt", "ln",  "exp",
                                        "arcsin", "arccos", "arctan", "arcctg", "sinh", "cosh", "tanh", "ctgh"};

namespace {

// A syntax error inside the parse: caught by the innermost factor or expression, which yields no node.
struct ESyntaxStep {};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

inline double Check(double v) {
  if (!std::isfinite(v)) throw ECalcMath();
  return v;
}

}  // namespace

int TVariableList::FindName(const std::string& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->sName == name) return static_cast<int>(i);
  return -1;
}

int TVariableList::Add(const std::string& name) {
  auto v = std::make_unique<TVariable>();
  v->sName = name;
  FItems.push_back(std::move(v));
  return Count() - 1;
}

TCalcExpress::TCalcExpress() { SetFormula(QStringLiteral("0")); }

void TCalcExpress::RaiseError() {
  Err = true;
  throw ESyntaxStep();
}

void TCalcExpress::SetFormula(const QString& text) {
  FVariables.Clear();
  FTree.reset();
  Err = false;
  // Only A to Z change case; every other character stays as it is (and rejects the formula when it belongs to no
  // token class).
  FFormula = text;
  for (QChar& c : FFormula)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  FText = FFormula.toStdString();
  PrevLex = lxEnd;
  Curlex = lxEnd;
  Pos = 0;
  Bc = 0;
  std::unique_ptr<TExprNode> tree = ParseExpression();
  if (Bc != 0) {
    FVariables.Clear();
    throw ECalcSyntax("Error brackets");
  }
  if (Err || !tree) {
    FVariables.Clear();
    throw ECalcSyntax("");
  }
  FTree = std::move(tree);
}

void TCalcExpress::ReadNumber(TToken& tok) {
  const std::string& s = FText;
  const size_t n = s.size();
  const size_t start = Pos;
  while (Pos < n && IsDigit(s[Pos])) ++Pos;
  if (Pos < n && s[Pos] == '.') {
    ++Pos;
    if (Pos < n && IsDigit(s[Pos])) {
      while (Pos < n && IsDigit(s[Pos])) ++Pos;
    } else {
      Err = true;  // "1." : a separator needs a digit after it
    }
  }
  if (Pos < n && (s[Pos] == 'e' || s[Pos] == 'E')) {
    ++Pos;
    if (Pos < n && (s[Pos] == '+' || s[Pos] == '-')) ++Pos;
    if (Pos < n && IsDigit(s[Pos])) {
      while (Pos < n && IsDigit(s[Pos])) ++Pos;
    } else {
      Err = true;  // "1e" : an exponent mark needs a digit
    }
  }
  tok.text.append(s, start, Pos - start);
}

void TCalcExpress::ReadToken(TToken& tok) {
  tok.text.clear();
  const std::string& s = FText;
  const size_t n = s.size();
  while (Pos < n && s[Pos] == ' ') ++Pos;
  if (Pos >= n) {
    tok.kind = lxEnd;
    return;
  }
  const char c = s[Pos];
  int kind;
  switch (c) {
    case '(':
      kind = lxOpen;
      ++Pos;
      break;
    case ')':
      kind = lxClose;
      ++Pos;
      break;
    case '+':
      kind = lxPlus;
      ++Pos;
      break;
    case '*':
      kind = lxMul;
      ++Pos;
      break;
    case '/':
      kind = lxDiv;
      ++Pos;
      break;
    case '^':
      kind = lxPower;
      ++Pos;
      break;
    case '-':
      ++Pos;
      if (Pos < n && IsDigit(s[Pos]) && (Curlex == lxEnd || Curlex == lxOpen)) {
        tok.text.push_back('-');
        ReadNumber(tok);
        kind = lxNumber;
      } else {
        kind = lxMinus;
      }
      break;
    default:
      if (IsDigit(c)) {
        ReadNumber(tok);
        kind = lxNumber;
      } else if (IsNameStart(c)) {
        const size_t start = Pos;
        while (Pos < n && IsNameChar(s[Pos])) ++Pos;
        const std::string name = s.substr(start, Pos - start);
        kind = lxVariable;
        for (int i = 0; i <= lxLastFunc - lxFirstFunc; ++i)
          if (name == cFunctionNames[i]) kind = lxFirstFunc + i;
        if (name == "togglesign") kind = lxToggleSign;
        if (kind == lxVariable) {
          int index = FVariables.FindName(name);
          if (index < 0) index = FVariables.Add(name);
          tok.variable = index;
        } else {
          tok.text = name;
        }
      } else {
        kind = lxInvalid;
        ++Pos;
      }
      break;
  }
  PrevLex = Curlex;
  Curlex = kind;
  tok.kind = kind;
}

std::unique_ptr<TExprNode> TCalcExpress::NewNode(int type, std::unique_ptr<TExprNode> left,
                                                 std::unique_ptr<TExprNode> right) {
  auto node = std::make_unique<TExprNode>();
  node->nType = type;
  node->pLeft = std::move(left);
  node->pRight = std::move(right);
  return node;
}

std::unique_ptr<TExprNode> TCalcExpress::Leaf(const TToken& tok) {
  auto node = NewNode(tok.kind);
  if (tok.kind == lxNumber) {
    const char* first = tok.text.data();
    const char* last = first + tok.text.size();
    double v = 0;
    const auto res = std::from_chars(first, last, v);
    node->dNumber = v;
    node->bBadNumber = res.ec != std::errc() || !std::isfinite(v);
  } else {
    node->pVariable = &FVariables.GetItem(tok.variable);
  }
  return node;
}

std::unique_ptr<TExprNode> TCalcExpress::ParseExpression() {
  TToken tok;  // each nesting level has its own current token
  try {
    std::unique_ptr<TExprNode> node = ParseTerm(tok);
    while (tok.kind != lxEnd && tok.kind != lxClose) {
      if (tok.kind != lxPlus && tok.kind != lxMinus) RaiseError();
      const int op = tok.kind;
      std::unique_ptr<TExprNode> right = ParseTerm(tok);
      node = NewNode(op, std::move(node), std::move(right));
    }
    if (tok.kind == lxClose) --Bc;
    return node;
  } catch (const ESyntaxStep&) {
    return nullptr;
  }
}

std::unique_ptr<TExprNode> TCalcExpress::ParseTerm(TToken& tok) {
  ReadToken(tok);
  bool negate = false;
  if (PrevLex == lxEnd || PrevLex == lxOpen) {
    if (tok.kind == lxMinus) {
      negate = true;
      ReadToken(tok);
    }
    if (tok.kind == lxPlus) ReadToken(tok);
  }
  std::unique_ptr<TExprNode> node = ParseFactor(tok);
  while (tok.kind == lxMul || tok.kind == lxDiv) {
    const int op = tok.kind;
    ReadToken(tok);
    std::unique_ptr<TExprNode> right = ParseFactor(tok);
    node = NewNode(op, std::move(node), std::move(right));
  }
  if (negate) node = NewNode(lxNegate, std::move(node));
  return node;
}

std::unique_ptr<TExprNode> TCalcExpress::ParseFactor(TToken& tok) {
  try {
    std::unique_ptr<TExprNode> node;
    if (tok.kind == lxOpen) {
      ++Bc;
      node = ParseExpression();
    } else if (tok.kind == lxNumber || tok.kind == lxVariable) {
      node = Leaf(tok);
    } else if ((tok.kind >= lxFirstFunc && tok.kind <= lxLastFunc) || tok.kind == lxToggleSign) {
      const int func = tok.kind;
      ReadToken(tok);
      if (tok.kind != lxOpen) RaiseError();
      ++Bc;
      node = NewNode(func, ParseExpression());
    } else {
      RaiseError();
    }
    ReadToken(tok);
    while (tok.kind == lxPower) {
      ReadToken(tok);
      const bool bracket = tok.kind == lxOpen;
      if (bracket) ReadToken(tok);
      if (tok.kind != lxNumber && tok.kind != lxVariable) RaiseError();
      node = NewNode(lxPower, std::move(node), Leaf(tok));
      if (bracket) {
        ReadToken(tok);
        if (tok.kind != lxClose) RaiseError();
      }
      ReadToken(tok);
    }
    return node;
  } catch (const ESyntaxStep&) {
    return nullptr;
  }
}

double TCalcExpress::Calc() { return FTree ? Eval(FTree.get()) : 0.0; }

double TCalcExpress::Eval(const TExprNode* node) {
  switch (node->nType) {
    case lxVariable:
      return node->pVariable->Value;
    case lxNumber:
      if (node->bBadNumber) throw ECalcMath();
      return node->dNumber;
    case lxPlus: {
      const double l = Eval(node->pLeft.get());
      return Check(l + Eval(node->pRight.get()));
    }
    case lxMinus: {
      const double l = Eval(node->pLeft.get());
      return Check(l - Eval(node->pRight.get()));
    }
    case lxMul: {
      const double l = Eval(node->pLeft.get());
      return Check(l * Eval(node->pRight.get()));
    }
    case lxDiv: {
      const double l = Eval(node->pLeft.get());
      return Check(l / Eval(node->pRight.get()));
    }
    case lxNegate:
      return -Eval(node->pLeft.get());
    case lxPower: {
      const double base = Eval(node->pLeft.get());
      const double e = Eval(node->pRight.get());
      if (e == std::floor(e) && std::fabs(e) <= 2147483647.0) {
        // A whole exponent: repeated squaring and multiplication, any base.
        const long long n = static_cast<long long>(e);
        unsigned long long m = static_cast<unsigned long long>(n < 0 ? -n : n);
        double r = 1.0, x = base;
        while (m != 0) {
          if (m & 1u) r *= x;
          m >>= 1;
          if (m != 0) x *= x;
        }
        return Check(n < 0 ? 1.0 / r : r);
      }
      if (base == 0) return 0.0;
      return Check(std::exp(e * std::log(base)));
    }
    case lxToggleSign: {
      const double v = Eval(node->pLeft.get());
      const double r = FToggleSign ? -v : v;
      FToggleSign = !FToggleSign;
      return r;
    }
    default:
      break;
  }
  const double x = Eval(node->pLeft.get());
  switch (node->nType - lxFirstFunc) {
    case 0:
      return Check(std::cos(x));
    case 1:
      return Check(std::sin(x));
    case 2:
      return Check(std::tan(x));
    case 3:
      return Check(1.0 / std::tan(x));
    case 4:
      return std::fabs(x);
    case 5:
      return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
    case 6:
      return Check(std::sqrt(x));
    case 7:
      return Check(std::log(x));
    case 8:
      return Check(std::exp(x));
    case 9:
      return Check(std::asin(x));
    case 10:
      return Check(std::acos(x));
    case 11:
      return Check(std::atan(x));
    case 12:
      return Check(std::numbers::pi / 2 - std::atan(x));
    case 13:
      return Check((Check(std::exp(x)) - Check(std::exp(-x))) / 2);
    case 14:
      return Check((Check(std::exp(x)) + Check(std::exp(-x))) / 2);
    case 15:
      return Check((Check(std::exp(x)) - Check(std::exp(-x))) / (Check(std::exp(x)) + Check(std::exp(-x))));
    case 16:
      return Check((Check(std::exp(x)) + Check(std::exp(-x))) / (Check(std::exp(x)) - Check(std::exp(-x))));
    default:
      throw ECalcMath();
  }
}

}  // namespace tz8::calc
