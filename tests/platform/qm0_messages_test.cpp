/*
 * Checks that reporting a qm0 message throws an Exception that still carries the message itself,
 * with its dynamic type, id, catalog and text. The first test goes through reportException; the
 * second builds the Exception directly, clones it and rethrows the clone through the
 * IMsgIDException interface. The two tests share no state.
 */
#include <foundation/core/except/exception.hpp>
#include <qm/zero/report_exception.hpp>
#include <qm0/messages.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using foundation::core::except::Exception;
using foundation::core::except::IMsgIDException;

TEST(FrameworkMessagesTest, ReportExceptionThrowsTheMessageWithItsId)
{
    struct Case {
        std::function<void()> report;
        std::string id;
        // A plain function pointer is enough because the lambdas capture nothing. Their
        // dynamic_cast on the address yields null for another type, so a message that kept its id
        // but lost its own class would still fail.
        bool (*isTheMessage)(const foundation::core::msg::BaseMsgID&);
    };
    const std::vector<Case> cases = {
        {[] { qm::zero::reportException(qm0::messages::UniquenessConstraint()); }, "UniquenessConstraint",
         [](const foundation::core::msg::BaseMsgID& m) {
             return dynamic_cast<const qm0::messages::UniquenessConstraint*>(&m) != nullptr;
         }},
        {[] { qm::zero::reportException(qm0::messages::CannotCreateCrossModelAssociation()); },
         "CannotCreateCrossModelAssociation",
         [](const foundation::core::msg::BaseMsgID& m) {
             return dynamic_cast<const qm0::messages::CannotCreateCrossModelAssociation*>(&m) != nullptr;
         }},
    };
    for (const auto& c : cases) {
        try {
            c.report();
            ADD_FAILURE() << "nothing thrown for " << c.id;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetID(), c.id);
            EXPECT_EQ(foundation::core::except::get_error_id(e.GetBaseMsgIDObj()), c.id);
            EXPECT_EQ(e.GetBaseMsgIDObj().getCatalog(), "qm0:messages");
            EXPECT_TRUE(e.GetBaseMsgIDObj().getArguments().empty());
            EXPECT_TRUE(c.isTheMessage(e.GetBaseMsgIDObj())) << c.id;
            EXPECT_EQ(std::string(e.what()), "qm0:messages:" + c.id);
            EXPECT_EQ(e.GetUnicodeMessageTxt(), std::u16string(e.ToUstringImpl()));
            std::string text;
            e.convert_str(text);
            EXPECT_EQ(text, e.what());
            std::u16string wide;
            e.convert_str(wide);
            // The text is ASCII, so each char becomes one UTF-16 unit:
            // "qm0:messages:UniquenessConstraint" is 33 long in both forms.
            EXPECT_EQ(wide.size(), text.size());
        }
    }
}

TEST(FrameworkMessagesTest, ExceptionClonesAndRethrowsWithItsMessage)
{
    const Exception original{qm0::messages::UniquenessConstraint()};
    const std::unique_ptr<IMsgIDException> copy = original.clone();
    try {
        copy->rethrow();
    } catch (const std::exception& e) {
        const auto* thrown = dynamic_cast<const IMsgIDException*>(&e);
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->GetID(), "UniquenessConstraint");
        EXPECT_NE(dynamic_cast<const qm0::messages::UniquenessConstraint*>(&thrown->GetBaseMsgIDObj()), nullptr);
        // Different addresses show that the thrown exception holds a message object of its own,
        // not the original's.
        EXPECT_NE(&thrown->GetBaseMsgIDObj(), &original.GetBaseMsgIDObj());
        // Returning here leaves the failure below for the case where rethrow() comes back
        // normally.
        return;
    }
    ADD_FAILURE() << "rethrow threw nothing";
}

} // namespace
