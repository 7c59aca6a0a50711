// The formula language: accepted formulas with their values, rejected formulas with their error texts, evaluation
// errors, the variable list, and the sign-toggling function's state across evaluations and formulas.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "CalcExpress.h"

using namespace tz8::calc;

namespace {

// Parses the formula, sets every variable to value and evaluates.
double Evaluate(TCalcExpress& e, const char* formula, double value = 2.0) {
  e.SetFormula(QString::fromUtf8(formula));
  for (int i = 0; i < e.Variables().Count(); ++i) e.Variables().GetItem(i).Value = value;
  return e.Calc();
}

// The exception text of a rejected formula; "<accepted>" when it was accepted.
std::string Rejection(TCalcExpress& e, const char* formula) {
  try {
    e.SetFormula(QString::fromUtf8(formula));
  } catch (const ECalcSyntax& x) {
    EXPECT_FALSE(e.HasTree()) << formula;
    EXPECT_EQ(e.Calc(), 0.0) << formula;
    return x.what();
  }
  return "<accepted>";
}

}  // namespace

TEST(CalcExpress, AcceptedFormulasWithEveryVariableTwo) {
  struct TCase {
    const char* formula;
    double value;
  };
  const TCase cases[] = {
      {"a+b*c", 6},       // product first
      {"a-b-c", -2},      // left-associative
      {"a/b/c", 0.5},     // left-associative
      {"(a+b)/2", 2},     //
      {"-a^2", -4},       // the sign applies after the power
      {"-a*b", -4},       // the sign applies to the whole product
      {"-2*a", -4},       // negative literal
      {"2^3^2", 64},      // powers associate to the left
      {"a^2^0.5", 2},     //
      {"x^y", 4},         // variable exponent
      {"2^(a)", 4},       // bracketed exponent
      {"2^(-3)", 0.125},  // negative literal after a bracket
      {"2*(-3)", -6},     //
      {"-+a", -2},        // plus after minus is skipped
      {"+a", 2},          // a leading plus is skipped
      {"abs(-a)", 2},     //
      {"SIN(A)", std::sin(2.0)},
      {"1e3", 1000},           //
      {"1.5e-2", 0.015},       //
      {"1E+2", 100},           //
      {"2*3", 6},              // no variables
      {"A0+A1", 4},            // variables a0 and a1
      {"e", 2},                // ordinary variable
      {"pi", 2},               // ordinary variable
      {" ( a + b ) * 2 ", 8},  // blanks between tokens
      {"sqrt(a*8)", 4},
      {"ln(exp(a))", 2},
      {"sgn(-a)+sgn(a)+sgn(a-a)", 0},
      {"arcctg(a)", std::numbers::pi / 2 - std::atan(2.0)},
      {"ctg(a)", 1 / std::tan(2.0)},
      {"sinh(a)", std::sinh(2.0)},
      {"cosh(a)", std::cosh(2.0)},
      {"tanh(a)", std::tanh(2.0)},
      {"ctgh(a)", 1 / std::tanh(2.0)},
      {"(-2)^3", -8},  // whole exponent: any base
      {"a^0", 1},
      {"a^(-1)", 0.5},  // negative literal exponent in brackets: reciprocal
      {"0^0.5", 0},     // a base of 0 with a broken exponent
      {"a_b*2", 4},     // "_" belongs to names
  };
  TCalcExpress e;
  for (const TCase& c : cases) EXPECT_NEAR(Evaluate(e, c.formula), c.value, 1e-12) << c.formula;
}

TEST(CalcExpress, VariablesInOrderOfFirstAppearanceLowerCased) {
  TCalcExpress e;
  e.SetFormula(QStringLiteral("B*A+b+A10"));
  ASSERT_EQ(e.Variables().Count(), 3);
  EXPECT_EQ(e.Variables().GetItem(0).sName, "b");
  EXPECT_EQ(e.Variables().GetItem(1).sName, "a");
  EXPECT_EQ(e.Variables().GetItem(2).sName, "a10");
  EXPECT_EQ(e.Variables().GetItem(0).Value, 1.0);  // 1.0 after parsing
  EXPECT_EQ(e.Variables().FindName("a"), 1);
  EXPECT_EQ(e.Variables().FindName("A"), -1);  // names compare exactly
  e.Variables().GetItem(0).Value = 3;          // b
  e.Variables().GetItem(1).Value = 4;          // a
  e.Variables().GetItem(2).Value = 0.5;        // a10
  EXPECT_DOUBLE_EQ(e.Calc(), 3 * 4 + 3 + 0.5);
  // A new formula starts a fresh list.
  e.SetFormula(QStringLiteral("c"));
  ASSERT_EQ(e.Variables().Count(), 1);
  EXPECT_EQ(e.Variables().GetItem(0).sName, "c");
  EXPECT_EQ(e.Formula(), QStringLiteral("c"));
}

TEST(CalcExpress, RejectedFormulasAndTheirTexts) {
  struct TCase {
    const char* formula;
    const char* text;
  };
  const TCase cases[] = {
      {"2*-3", ""},  // a minus after an operator is an operator, not a sign
      {"a*-b", ""},
      {"a+-2", ""},
      {"+-a", ""},
      {"2^-3", ""},      // the same after the power operator
      {"2^sin(a)", ""},  // the exponent is one number or variable
      {"sin a", ""},     // a function needs its bracket
      {"2a", ""},        // no implied multiplication
      {"1.", ""},        // incomplete numbers
      {"1e", ""},
      {"1e+", ""},
      {"", ""},  // nothing to parse
      {"   ", ""},
      {"(a", "Error brackets"},  // unbalanced brackets
      {"a)", "Error brackets"},
      {"sqrt(a", "Error brackets"},
      {"((a)", "Error brackets"},
      {".5", ""},  // characters outside the token classes
      {"1,5", ""},
      {"a#b", ""},
      {"(#)", ""},
      {"(a^(b)#+1", "Error brackets"},  // the "#" is no closing bracket here
      {"a\tb", ""},
      {"ä", ""},
      {"a b", ""},
      {"()", ""},
      {"a+", ""},
      {"*a", ""},
      {"togglesign a", ""},
  };
  TCalcExpress e;
  for (const TCase& c : cases) EXPECT_EQ(Rejection(e, c.formula), c.text) << '"' << c.formula << '"';
  // The exponent is a single number or variable: a bracketed expression is rejected (whatever the text).
  EXPECT_NE(Rejection(e, "2^(a+1)"), "<accepted>");
  EXPECT_NE(Rejection(e, "2^((a))"), "<accepted>");
  // After a rejection the object takes the next formula.
  EXPECT_DOUBLE_EQ(Evaluate(e, "a*3"), 6);
}

TEST(CalcExpress, EvaluationErrorsThrowAndLeaveTheTree) {
  const char* cases[] = {"1/a",       "ln(a)",  "ln(a-1)",     "sqrt(a-1)",     "arcsin(a+2)",  "arccos(a-2)",
                         "(a-1)^0.5", "a^(-1)", "exp(a+1000)", "ctg(a)",        "sinh(a+1000)", "tanh(a+1000)",
                         "ctgh(a)",   "10^400", "1e999",       "(a+1)*1e308*10"};
  TCalcExpress e;
  for (const char* formula : cases) {
    e.SetFormula(QString::fromLatin1(formula));
    for (int i = 0; i < e.Variables().Count(); ++i) e.Variables().GetItem(i).Value = 0.0;
    EXPECT_THROW(e.Calc(), ECalcMath) << formula;
    EXPECT_TRUE(e.HasTree()) << formula;
  }
  // The same formula gives a value once the variable allows it.
  e.SetFormula(QStringLiteral("1/a"));
  e.Variables().GetItem(0).Value = 4;
  EXPECT_DOUBLE_EQ(e.Calc(), 0.25);
}

// A literal too small for a double is read as its nearest double (a subnormal, or 0 with its sign), so a formula
// that holds one still has a value; a literal too large for a double makes every evaluation fail.
TEST(CalcExpress, LiteralsBeyondTheRangeOfADouble) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct TCase {
    std::string formula;
    double value;  // with every variable 3
    bool fails;
  } cases[] = {
      {"1e-400", 0, false},
      {"a*1e-400", 0, false},
      {"a+1E-400", 3, false},
      {"a*1e-330", 0, false},
      {"-1e-400", -0.0, false},  // a negative literal keeps its sign
      {"0.00001e-320", 0, false},
      {"4.9e-324", tiny, false},  // the smallest subnormal
      {"3e-324", tiny, false},    // nearer to it than to 0
      {"2e-324", 0, false},       // nearer to 0
      {"1e-310", 1e-310, false},  // a subnormal
      {"1e-310/1e-310", 1, false},
      {"2^1e-400", 1, false},  // as an exponent too
      {"1.7e308", 1.7e308, false},
      {"1e400", 0, true},
      {"a*1e400", 0, true},
      {"1.8e308", 0, true},
      {"100000000000000000000e-10", 1e10, false},
      // The size counts from the first digit that is not 0, not from the exponent alone.
      {"1" + std::string(420, '0') + "e-10", 0, true},
      {"0." + std::string(400, '0') + "1e10", 0, false},
      {"0." + std::string(400, '0') + "1e500", 1e99, false},
  };
  TCalcExpress e;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.formula);
    e.SetFormula(QString::fromStdString(c.formula));
    for (int i = 0; i < e.Variables().Count(); ++i) e.Variables().GetItem(i).Value = 3.0;
    if (c.fails) {
      EXPECT_THROW(e.Calc(), ECalcMath);
      continue;
    }
    double v = 1;
    ASSERT_NO_THROW(v = e.Calc());
    EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(c.value)) << v << " instead of " << c.value;
  }
}

TEST(CalcExpress, PowerByRepeatedMultiplicationForWholeExponents) {
  TCalcExpress e;
  EXPECT_DOUBLE_EQ(Evaluate(e, "a^10", 3), 59049);
  EXPECT_DOUBLE_EQ(Evaluate(e, "a^x", -2), 0.25);  // (-2)^-2: whole exponent, negative base
  EXPECT_DOUBLE_EQ(Evaluate(e, "a^31", 2), 2147483648.0);
  EXPECT_NEAR(Evaluate(e, "a^1.5", 4), 8, 1e-12);
  EXPECT_THROW(Evaluate(e, "a^0.5", -4), ECalcMath);  // negative base, broken exponent
}

TEST(CalcExpress, ToggleSignAlternatesAcrossEvaluationsAndFormulas) {
  TCalcExpress e;
  e.SetFormula(QStringLiteral("togglesign(a)"));
  e.Variables().GetItem(0).Value = 2;
  EXPECT_EQ(e.Calc(), 2);
  EXPECT_EQ(e.Calc(), -2);
  EXPECT_EQ(e.Calc(), 2);
  // Two nodes in one formula alternate with each other; the state carries over into the next formula.
  e.SetFormula(QStringLiteral("ToggleSign(a)*10+togglesign(1)"));
  e.Variables().GetItem(0).Value = 2;
  EXPECT_EQ(e.Calc(), -20 + 1);  // the first node continues after three evaluations: negated
  e.SetFormula(QStringLiteral("togglesign(5)"));
  EXPECT_EQ(e.Calc(), -5);
}

TEST(CalcExpress, NewObjectHoldsTheFormulaZero) {
  TCalcExpress e;
  EXPECT_EQ(e.Formula(), QStringLiteral("0"));
  EXPECT_TRUE(e.HasTree());
  EXPECT_EQ(e.Calc(), 0.0);
  EXPECT_EQ(e.Variables().Count(), 0);
}
