// pallix-test-postgres start FILE | stop FILE
// Starts a throwaway PostgreSQL cluster and writes its directory to FILE, or stops and removes
// the one FILE names: CTest's set-up and clean-up around the tests that share it, and the load
// benchmark's database.

#include <fstream>
#include <iostream>
#include <string>

#include "server/test_postgres.h"

using pallix::server::testing::PostgresCluster;

int main(int argc, char** argv) {
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "start" && command != "start-durable" && command != "stop") {
        std::cerr << "usage: pallix-test-postgres (start | start-durable | stop) FILE\n";
        return 2;
    }
    const std::string file = argv[2];
    try {
        if (command == "stop") {
            std::ifstream in(file);
            std::string dir;
            if (!std::getline(in, dir)) return 0;  // nothing was started
            { PostgresCluster owned(dir, true); }
            std::remove(file.c_str());
            return 0;
        }
        PostgresCluster::Settings settings;
        settings.fsync = command == "start-durable";
        auto cluster = PostgresCluster::create(settings);
        std::ofstream(file) << cluster->dir().string() << "\n";
        std::cout << cluster->url("postgres") << "\n";
        // Left running for the tests; the stop command ends it.
        cluster->detach();
    } catch (const std::exception& e) {
        std::cerr << "pallix-test-postgres: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
