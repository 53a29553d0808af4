// The MySQL test program. "--start-server FOLDER" starts the shared server of a CTest run
// and leaves it running; "--stop-server FOLDER" stops it. Otherwise the tests run against
// the server named by QV_MARIADB_STATE, or one of their own, stopped when they end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "database/testing/mariadb_server.h"
#include "foundation/testing/report_recorder.h"

namespace {

class ServerEnvironment : public testing::Environment {
public:
    // Before the first test: a server of the program's own lies outside every test's
    // temporary folder, which its test removes.
    void SetUp() override { MariadbServer::shared(); }
    void TearDown() override {
        MariadbServer& server = MariadbServer::shared();
        if (server.started() && !std::getenv("QV_MARIADB_STATE")) server.stop();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--start-server") {
        const MariadbServer server = MariadbServer::start(argv[2]);
        if (!server.started()) std::fprintf(stderr, "The MariaDB server did not start; see %s/server.log\n", argv[2]);
        return server.started() ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--stop-server") {
        MariadbServer::attach(argv[2]).stop();
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ServerEnvironment);
    TreportRecorder::failUnrecorded();
    return RUN_ALL_TESTS();
}
