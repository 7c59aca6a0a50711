/*
 * Turns a formula text into an expression tree by recursive descent over a hand-written lexer,
 * then flattens the tree into postfix steps that Calc runs over a value stack. SetFormula
 * lower-cases A to Z, resets the lexer state (Pos, Curlex, PrevLex, Bc, Err) and runs
 * ParseExpression; it keeps and compiles the tree only when parsing succeeded. ReadToken adds each
 * new variable name to FVariables as it meets it. A syntax error is thrown by RaiseError and
 * caught by the innermost ParseFactor or ParseExpression, which returns no node; the Err flag it
 * set then rejects the whole formula. Calc throws ECalcMath as soon as an intermediate result is
 * not finite.
 */
#include "CalcExpress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tz8::calc {

// Index i is token kind lxFirstFunc + i: ReadToken matches names against this table, and Calc's
// function switch uses the same index.
const char* const cFunctionNames[17] = {"cos",    "sin",    "tan",    "ctg",    "abs",  "sgn",  "sqrt", "ln",  "exp",
                                        "arcsin", "arccos", "arctan", "arcctg", "sinh", "cosh", "tanh", "ctgh"};

namespace {

// A syntax error inside the parse: caught by the innermost factor or expression, which yields no node.
struct ESyntaxStep {};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Every arithmetic result passes through here. A division by zero (inf), an overflow, or a NaN
// from sqrt, log or asin outside their domains therefore becomes ECalcMath instead of a value
// carried on.
inline double Check(double v) {
  if (!std::isfinite(v)) throw ECalcMath();
  return v;
}

// Step kinds of two-operand steps whose right operand is read in place.
constexpr int cFUSED = 100;

// base to the power e: for a whole exponent within 32 bits by repeated squaring and multiplication (any base;
// exponent 0 gives 1, a negative exponent the reciprocal); otherwise 0 for a base of 0, else e^(e * ln base).
double Power(double base, double e) {
  // A whole exponent within the bound converts to long long and negates without overflow. Example
  // Power(2, -3): n = -3, m = 3; the first round gives r = 2 and x = 4, the second r = 8; the
  // result is 1/8 = 0.125. Power(0, -1) yields 1/0 and throws through Check.
  if (e == std::floor(e) && std::fabs(e) <= 2147483647.0) {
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
  // Base 0 returns before log(0) gives -inf, whatever the exponent's sign, so Power(0, -0.5) is 0.
  // A negative base makes log NaN, which Check turns into ECalcMath.
  if (base == 0) return 0.0;
  return Check(std::exp(e * std::log(base)));
}

// The value of a number literal ("-"? digits ("." digits)? (("e" | "E") ("+" | "-")? digits)?), the nearest
// double. A literal too small for a double is read as its nearest double: a subnormal, or 0 with the literal's sign.
// A literal too large for a double has no value: false.
bool LiteralValue(std::string_view text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  double v = 0;
  // from_chars reads the leading '-' too; only an out-of-range literal takes the path below.
  const auto res = std::from_chars(first, last, v);
  if (res.ec == std::errc()) {
    value = v;
    return std::isfinite(v);
  }
  if (res.ec != std::errc::result_out_of_range) return false;
  // Out of range, the nearest double is 0 or infinite: the power of ten of the first digit that is not 0 tells
  // which (a digit 0 throughout would have been read as 0).
  size_t p = 0;
  const size_t n = text.size();
  const bool negative = p < n && text[p] == '-';
  if (negative) ++p;
  const size_t intStart = p;
  while (p < n && IsDigit(text[p])) ++p;
  const size_t intEnd = p;
  int64_t lead = 0;
  bool found = false;
  for (size_t k = intStart; k < intEnd && !found; ++k)
    if (text[k] != '0') {
      // The power of ten of the first nonzero integer digit: in "123", k = 0 gives lead = 2; in
      // "0.005" the fraction loop below gives place -3.
      lead = static_cast<int64_t>(intEnd - 1 - k);
      found = true;
    }
  if (p < n && text[p] == '.') {
    ++p;
    for (int64_t place = -1; p < n && IsDigit(text[p]); ++p, --place)
      if (!found && text[p] != '0') {
        lead = place;
        found = true;
      }
  }
  // A literal whose digits are all 0 would have parsed as 0 without error.
  if (!found) return false;
  int64_t exponent = 0;
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    const bool down = p < n && text[p] == '-';
    if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
    // Far beyond the range of a double the exponent's size no longer matters.
    for (; p < n && IsDigit(text[p]); ++p) exponent = std::min<int64_t>(exponent * 10 + (text[p] - '0'), 1000000000);
    if (down) exponent = -exponent;
  }
  // The literal's magnitude is about 10^(lead + exponent). Example "1e400": 0 + 400 >= 0, too
  // large. "0.001e-330": -3 - 330 < 0, so it reads as signed zero.
  if (lead + exponent >= 0) return false;  // too large
  value = negative ? -0.0 : 0.0;
  return true;
}

}  // namespace

// An exact match suffices because SetFormula has already lower-cased A to Z.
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

// Formula "0" leaves a tree, so HasTree is true and Calc gives 0.
TCalcExpress::TCalcExpress() { SetFormula(QStringLiteral("0")); }

void TCalcExpress::RaiseError() {
  Err = true;
  throw ESyntaxStep();
}

// Steps, variables and tree are cleared first, so a rejected formula leaves no tree and Calc
// returns 0.
void TCalcExpress::SetFormula(const QString& text) {
  FSteps.clear();
  FVariables.Clear();
  FTree.reset();
  Err = false;
  // Only A to Z change case; every other character stays as it is (and rejects the formula when it belongs to no
  // token class).
  FFormula = text;
  for (QChar& c : FFormula)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  // Non-ASCII characters become UTF-8 bytes that match no token class, so they lex as lxInvalid
  // and reject the formula.
  FText = FFormula.toStdString();
  PrevLex = lxEnd;
  Curlex = lxEnd;
  Pos = 0;
  Bc = 0;
  std::unique_ptr<TExprNode> tree = ParseExpression();
  // Bc rises at each "(" and falls when an expression ends at ")". For "(1" it ends at 1; for "1)"
  // the top level ends at ")" and it ends at -1.
  if (Bc != 0) {
    // ReadToken has already added the rejected text's names.
    FVariables.Clear();
    throw ECalcSyntax("Error brackets");
  }
  if (Err || !tree) {
    FVariables.Clear();
    throw ECalcSyntax("");
  }
  FTree = std::move(tree);
  FSteps.clear();
  // Compile enlarges the stack to the deepest slot its steps use.
  FStack.assign(1, 0.0);
  Compile(FTree.get(), 0);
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
      // Lexing goes on; Err rejects the formula after the parse.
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
  // A negative literal already holds the '-' that ReadToken pushed.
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
      // Curlex still holds the previous token's kind here. So "2-3" is a binary minus, while
      // "-3^2" lexes -3 and gives (-3)^2 = 9, unlike "-x^2", which negates x^2.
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
        // Later appearances reuse the entry, so every node for one name points at the same
        // TVariable.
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
  // ParseTerm reads PrevLex to decide whether a sign may open the term.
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
    double v = 0;
    node->bBadNumber = !LiteralValue(tok.text, v);
    node->dNumber = v;
  } else {
    node->pVariable = &FVariables.GetItem(tok.variable);
  }
  return node;
}

std::unique_ptr<TExprNode> TCalcExpress::ParseExpression() {
  TToken tok;  // each nesting level has its own current token
  try {
    std::unique_ptr<TExprNode> node = ParseTerm(tok);
    // Both end and ")" close this expression; for an expression opened by "(", the ")" is consumed
    // here.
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
  // Elsewhere a minus reaches ParseFactor and is rejected: "2*-3" fails, "2*(-3)" parses.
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
  // The sign wraps the whole product: "-a*b" is -(a*b).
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
      // A function needs "(" right after its name: "sin x" is rejected.
      if (tok.kind != lxOpen) RaiseError();
      ++Bc;
      node = NewNode(func, ParseExpression());
    } else {
      RaiseError();
    }
    ReadToken(tok);
    while (tok.kind == lxPower) {
      ReadToken(tok);
      // The exponent is a single number or variable: "2^(-1)" parses because the minus follows
      // "(", while "2^-1" and "2^(1+1)" are rejected.
      const bool bracket = tok.kind == lxOpen;
      if (bracket) ReadToken(tok);
      if (tok.kind != lxNumber && tok.kind != lxVariable) RaiseError();
      // Left-associative: "2^3^2" gives (2^3)^2 = 64.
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

// Post-order: left subtree, then right, then the operator; depth is the stack slot of this node's
// result, so the right subtree is compiled one slot higher. Example "a+2*b": push a, push 2, fused
// multiply by b, plus, so two slots. The steps hold pointers into FTree and its variables, so they
// are valid only while that tree lives.
void TCalcExpress::Compile(const TExprNode* node, int depth) {
  const TExprNode* right = node->pRight.get();
  // A number too large for a double is never fused, so its own step throws at evaluation.
  const bool leafRight =
      right != nullptr && (right->nType == lxVariable || (right->nType == lxNumber && !right->bBadNumber));
  if (node->pLeft) Compile(node->pLeft.get(), depth);
  if (leafRight) {
    // A two-operand step whose right operand is a number or a variable reads it in place.
    const double* operand = right->nType == lxVariable ? &right->pVariable->Value : &right->dNumber;
    FSteps.push_back({node->nType + cFUSED, 0.0, operand, false});
    return;
  }
  if (right) Compile(right, depth + 1);
  // Unary nodes (negate, functions, togglesign) have no right operand and need one slot.
  const int needed = depth + (right ? 2 : 1);
  if (static_cast<int>(FStack.size()) < needed) FStack.resize(static_cast<size_t>(needed));
  FSteps.push_back({node->nType, node->dNumber, node->pVariable ? &node->pVariable->Value : nullptr, node->bBadNumber});
}

bool TCalcExpress::UsesToggleSign() const {
  return std::any_of(FSteps.begin(), FSteps.end(), [](const TStep& step) { return step.nType == lxToggleSign; });
}

double TCalcExpress::Calc() {
  if (!FTree) return 0.0;
  double* st = FStack.data();
  // The steps leave exactly one value, in st[0].
  int sp = -1;  // index of the top value
  for (const TStep& step : FSteps) {
    switch (step.nType) {
      case lxVariable:
        st[++sp] = *step.pValue;
        continue;
      case lxNumber:
        if (step.bBadNumber) throw ECalcMath();
        st[++sp] = step.dNumber;
        continue;
      case lxPlus:
        --sp;
        st[sp] = Check(st[sp] + st[sp + 1]);
        continue;
      case lxMinus:
        --sp;
        st[sp] = Check(st[sp] - st[sp + 1]);
        continue;
      case lxMul:
        --sp;
        st[sp] = Check(st[sp] * st[sp + 1]);
        continue;
      case lxDiv:
        --sp;
        st[sp] = Check(st[sp] / st[sp + 1]);
        continue;
      case lxNegate:
        st[sp] = -st[sp];
        continue;
      case lxPower:
        --sp;
        st[sp] = Power(st[sp], st[sp + 1]);
        continue;
      case lxPlus + cFUSED:
        st[sp] = Check(st[sp] + *step.pValue);
        continue;
      case lxMinus + cFUSED:
        st[sp] = Check(st[sp] - *step.pValue);
        continue;
      case lxMul + cFUSED:
        st[sp] = Check(st[sp] * *step.pValue);
        continue;
      case lxDiv + cFUSED:
        st[sp] = Check(st[sp] / *step.pValue);
        continue;
      case lxPower + cFUSED:
        st[sp] = Power(st[sp], *step.pValue);
        continue;
      case lxToggleSign:
        // The first evaluation leaves the value and sets the state; the next negates. Three
        // evaluations of "togglesign(x)" give x, -x, x.
        if (FToggleSign) st[sp] = -st[sp];
        FToggleSign = !FToggleSign;
        continue;
      default:
        break;
    }
    const double x = st[sp];
    double r;
    switch (step.nType - lxFirstFunc) {
      case 0:
        r = std::cos(x);
        break;
      case 1:
        r = std::sin(x);
        break;
      case 2:
        r = std::tan(x);
        break;
      case 3:
        // ctg(0) divides by zero and throws through the Check below.
        r = 1.0 / std::tan(x);
        break;
      case 4:
        r = std::fabs(x);
        break;
      case 5:
        r = x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
        break;
      case 6:
        r = std::sqrt(x);
        break;
      case 7:
        r = std::log(x);
        break;
      case 8:
        r = std::exp(x);
        break;
      case 9:
        r = std::asin(x);
        break;
      case 10:
        r = std::acos(x);
        break;
      case 11:
        r = std::atan(x);
        break;
      case 12:
        // The result lies in (0, pi).
        r = std::numbers::pi / 2 - std::atan(x);
        break;
      // The hyperbolic functions take e^x and e^-x each time they need them; either may overflow.
      case 13:
        r = (Check(std::exp(x)) - Check(std::exp(-x))) / 2;
        break;
      case 14:
        r = (Check(std::exp(x)) + Check(std::exp(-x))) / 2;
        break;
      case 15:
        r = (Check(std::exp(x)) - Check(std::exp(-x))) / (Check(std::exp(x)) + Check(std::exp(-x)));
        break;
      case 16:
        // ctgh(0) has denominator 0 and throws.
        r = (Check(std::exp(x)) + Check(std::exp(-x))) / (Check(std::exp(x)) - Check(std::exp(-x)));
        break;
      default:
        throw ECalcMath();
    }
    st[sp] = Check(r);
  }
  return st[0];
}

}  // namespace tz8::calc
