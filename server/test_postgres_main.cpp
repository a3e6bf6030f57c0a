// pallix-test-postgres start FILE | stop FILE
// Starts a throwaway PostgreSQL cluster and writes its directory to FILE, or stops and removes
// the one FILE names: CTest's set-up and clean-up around the tests that share it, and the load
// benchmark's database.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "server/pg_connection.h"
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
        // Started again before its stop (ctest --repeat runs the set-up each time): the
        // running cluster serves on, rather than a second one that nothing would stop.
        if (std::ifstream in{file}; in) {
            std::string dir;
            if (std::getline(in, dir) && std::filesystem::exists(dir)) {
                PostgresCluster running(dir, false);
                try {
                    pallix::server::PgConnection probe(running.url("postgres"));
                    std::cout << running.url("postgres") << "\n";
                    return 0;
                } catch (const pallix::server::PgError&) {
                    // Not running: stopped and removed below.
                }
                { PostgresCluster stale(dir, true); }
            }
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
