#pragma once
// The formula language of the calculated-channels tool: numbers, variables, + - * /, a restricted power operator,
// brackets and eighteen named functions of one argument. TCalcExpress turns a formula text into a tree and
// evaluates the tree with the current values of its variables. One object serves many formulas: every new formula
// starts a fresh variable list and tree.
//
// The grammar in short: an expression is a sequence of terms joined by "+" and "-" (left-associative); a term is a
// sequence of factors joined by "*" and "/" (left-associative), optionally preceded by a sign, but only at the
// start of the formula or right after "("; the sign applies to the whole product. A factor is a number, a variable,
// a bracketed expression or a function with its bracketed argument, followed by any number of "^" each with one
// number or variable as exponent (optionally in its own brackets); powers associate to the left and bind tighter
// than the sign. A minus right after the start or "(" directly in front of a digit is part of a negative number.
// Characters outside the token classes (",", a leading ".", "#", a tab...) reject the formula.
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tz8::calc {

// A rejected formula: "Error brackets" when the brackets do not balance, otherwise an empty text.
class ECalcSyntax : public std::runtime_error {
 public:
  explicit ECalcSyntax(const std::string& text) : std::runtime_error(text) {}
};

// An evaluation that has no finite result: a division by zero, the logarithm of a number <= 0, the square root of a
// negative number, arcsin or arccos beyond +-1, a negative base with a non-integral exponent, an overflow.
class ECalcMath : public std::runtime_error {
 public:
  ECalcMath() : std::runtime_error("invalid floating-point operation") {}
};

// Kinds of tokens and nodes.
enum : int {
  lxEnd = 0,
  lxOpen = 1,
  lxClose = 2,
  lxPlus = 3,
  lxMinus = 4,
  lxMul = 5,
  lxDiv = 6,
  lxNumber = 7,
  lxVariable = 8,
  lxNegate = 9,      // node only: -left
  lxFirstFunc = 10,  // "cos" .. "ctgh" are 10 .. 26 in this order
  lxLastFunc = 26,
  lxToggleSign = 28,
  lxPower = 31,
  lxInvalid = -1  // a character outside every token class
};

struct TVariable {
  std::string sName;  // lower-case name as written in the formula
  double Value = 1.0;
};

// The variables of a formula, in the order of their first appearance.
class TVariableList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TVariable& GetItem(int index) { return *FItems.at(static_cast<size_t>(index)); }
  const TVariable& GetItem(int index) const { return *FItems.at(static_cast<size_t>(index)); }
  // The index of the first variable whose name equals name exactly, or -1.
  int FindName(const std::string& name) const;
  int Add(const std::string& name);
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TVariable>> FItems;  // stable addresses: nodes point at their variable
};

struct TExprNode {
  int nType = lxEnd;
  double dNumber = 0;              // a number's value
  bool bBadNumber = false;         // a literal too large for a Double: its evaluation fails
  TVariable* pVariable = nullptr;  // a variable's entry
  std::unique_ptr<TExprNode> pLeft, pRight;
};

class TCalcExpress {
 public:
  // An empty variable list, then the formula "0".
  TCalcExpress();

  // Parses the text. On success the tree and the variables (each 1.0) are those of the new formula; on failure
  // ECalcSyntax is thrown and there is no tree (Calc gives 0).
  void SetFormula(const QString& text);
  const QString& Formula() const { return FFormula; }

  TVariableList& Variables() { return FVariables; }
  const TVariableList& Variables() const { return FVariables; }
  bool HasTree() const { return FTree != nullptr; }

  // The value of the tree with the variables' current values; 0 without a tree. Throws ECalcMath when a step has
  // no finite result.
  double Calc();

  // The state of togglesign: false at first; every togglesign step of an evaluation flips it. A new formula keeps
  // it, so one object alternates across evaluations and formulas. Several objects that stand for one (curves
  // calculated side by side) hand it on.
  bool ToggleSign() const { return FToggleSign; }
  void SetToggleSign(bool value) { FToggleSign = value; }
  // Whether the formula holds togglesign.
  bool UsesToggleSign() const;

 private:
  struct TToken {
    int kind = lxEnd;
    std::string text;   // a number's literal, a function's name
    int variable = -1;  // a variable's index in the variable list
  };
  [[noreturn]] void RaiseError();
  void ReadToken(TToken& tok);
  void ReadNumber(TToken& tok);
  std::unique_ptr<TExprNode> NewNode(int type, std::unique_ptr<TExprNode> left = nullptr,
                                     std::unique_ptr<TExprNode> right = nullptr);
  std::unique_ptr<TExprNode> Leaf(const TToken& tok);
  std::unique_ptr<TExprNode> ParseExpression();
  std::unique_ptr<TExprNode> ParseTerm(TToken& tok);
  std::unique_ptr<TExprNode> ParseFactor(TToken& tok);
  // The tree flattened into postfix steps, so an evaluation runs one loop over an array instead of a recursion over
  // nodes; the steps and their order are those of the tree (left operand first).
  struct TStep {
    int nType;
    double dNumber;
    const double* pValue;  // a variable's value
    bool bBadNumber;
  };
  void Compile(const TExprNode* node, int depth);

  std::vector<TStep> FSteps;
  std::vector<double> FStack;

  bool Err = false;
  int Bc = 0;
  int PrevLex = 0, Curlex = 0;
  size_t Pos = 0;     // 0-based position of the next character
  std::string FText;  // the lower-cased formula as 8-bit text
  QString FFormula;
  std::unique_ptr<TExprNode> FTree;
  TVariableList FVariables;
  bool FToggleSign = false;  // state of togglesign: never reset, so it alternates across evaluations and formulas
};

// The names of the functions 10 .. 26, in kind order.
extern const char* const cFunctionNames[17];

}  // namespace tz8::calc
