// velmarsh-content-server: serves the game's online content on 127.0.0.1.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/content-server/ContentServer.h"
#include "platform/settings/Settings.h"

int main(int argc, char** argv) {
  CLI::App app{"Serves the Velmarsh spreadsheet feeds, marketing sheet, posters and network-check page on 127.0.0.1."};
  vm::ContentServerOptions options;
  // Found beside the program like the game's own data files (build folder or install prefix).
  options.root = vm::defaultAssetsDir() / "online";
  app.add_option("--port", options.port, "Port on 127.0.0.1; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--root", options.root, "Folder of the content served")->capture_default_str();
  app.add_option("--tls-cert", options.tlsCertificate, "PEM certificate: serve HTTPS (with --tls-key)");
  app.add_option("--tls-key", options.tlsKey, "PEM private key of --tls-cert");
  app.add_option("--web", options.webFolder, "Also serve the browser build's page from this folder (build-web)")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  // SIGINT and SIGTERM stop the server cleanly: they are taken by a thread of
  // their own, so they must be blocked before the server starts its threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    vm::ContentServer server(options);
    server.bind();
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    std::cout << "listening on " << server.base() << std::endl;
    server.serve();
    // Served to its end without a signal (the listener failed): wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::exception& error) {
    std::cerr << "[error] " << error.what() << '\n';
    return 1;
  }
  return 0;
}
