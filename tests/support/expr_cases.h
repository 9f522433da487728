#pragma once
// Tables of script expressions shared by the tests: reads that must give a value, and
// texts that must fail to parse with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/value_io.h"
#include "platform/core/world.h"
#include "platform/script/expr.h"

namespace ph::test {

struct ExprRead {
    const char* expr;
    const char* value;  // JSON
    double within = -1;
};

struct ExprFault {
    const char* expr;
    const char* message;  // a part of the error
};

// `world` also names the published values the expressions may use.
inline void expectReads(const World& world, const std::vector<ExprRead>& cases) {
    for (auto& c : cases) {
        SCOPED_TRACE(c.expr);
        Expr e;
        std::string error;
        ASSERT_TRUE(Expr::parse(c.expr, e, error, &world)) << error;
        JsonValue actual, expected;
        JsonError je;
        ASSERT_TRUE(parseJson(c.value, expected, je)) << je.message;
        ASSERT_TRUE(e.read(world, actual, error)) << error;
        EXPECT_TRUE(valuesEqual(actual, expected, c.within)) << actual.dump();
    }
}

inline void expectParseFaults(const std::vector<ExprFault>& cases, const World* world = nullptr) {
    for (auto& c : cases) {
        SCOPED_TRACE(c.expr);
        Expr e;
        std::string error;
        EXPECT_FALSE(Expr::parse(c.expr, e, error, world));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace ph::test
