/*
 * Turns a downloaded server list into clickable rows. DownloadText waits for the answer, has
 * ReadServerList split it into servers and gives those to BuildRows. Each row's button leads to
 * ChooseServer, which points the relay transport at that server and swaps the server list for the
 * room list.
 */
#include "online/TextDownloader.hpp"

#include <stdexcept>

#include "engine/core/Debug.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/resources/JsonRecord.hpp"
#include "engine/services/Http.hpp"
#include "garage/GarageUI.hpp"
#include "online/PlayerText.hpp"
#include "online/UIServerBrowserSlot.hpp"
#include "online/VornickNetworkManager.hpp"

using namespace engine;

namespace {

struct ServerInfo {
    std::string Name, IpAddress, Port, SecondPort;
};
QM_JSON_RECORD(ServerInfo, Name, IpAddress, Port, SecondPort)

struct News {
    ::ServerInfo ServerInfo;
    std::string Text;
};
QM_JSON_RECORD(News, ServerInfo, Text)

// Every column, empty ones included: "a||b" is three.
std::vector<std::string> Columns(const std::string& s) {
    // For "a||b" the bars at 1 and 2 give "a" and "", and the tail gives "b". The tail is added in
    // any case, so an empty text yields one empty column.
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t bar; (bar = s.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(s.substr(from, bar - from));
    out.push_back(s.substr(from));
    return out;
}

void ShowRetrievingServers(bool shown) {
    if (GarageUI* garage = GarageUI::instance.get(); garage && garage->RetrievingServers)
        garage->RetrievingServers->SetActive(shown);
}

}  // namespace

void TextDownloader::Start() {
    DownloadServerInfo();
    if (GarageUI::instance) ShowRetrievingServers(true);
}

void TextDownloader::DownloadServerInfo() {
    // Stopping the old routine first keeps its answer from adding rows as well.
    if (Downloader) StopCoroutine(Downloader);
    Downloader = StartCoroutine(DownloadText(forcesecond ? secondURL : startURL + fileId));
}

std::string TextDownloader::GetServerInfo(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= data.size())
        throw std::out_of_range("GetServerInfo: no server " + std::to_string(index));
    return data[static_cast<size_t>(index)];
}

Routine TextDownloader::DownloadText(std::string uri) {
    std::shared_ptr<HttpRequest> request = Http::Get(uri);
    // Polled by frame: the request completes in a later frame, so a failing fallback never spins.
    while (!request->isDone()) co_await NextFrame{};
    // The fallback runs as a new routine and this one ends. Storing the new one in Downloader lets
    // DownloadServerInfo stop it.
    if (request->response().isError()) {
        Downloader = StartCoroutine(DownloadText(secondURL));
        ShowRetrievingServers(true);
        co_return;
    }
    // The notice goes before the text is read, so an answer that is not JSON ends the attempt with
    // no rows and no retry.
    ShowRetrievingServers(false);
    if (auto servers = ReadServerList(request->response().text)) BuildRows(*servers);
}

bool TextDownloader::ParsePort(std::string_view text, uint16_t& port) {
    text = online::Trim(text);
    size_t b = 0;
    const size_t e = text.size();
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    if (b == e) return false;
    unsigned long v = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + static_cast<unsigned long>(text[i] - '0');
        // Tested at each digit, so v cannot overflow: "70000" fails at its fifth digit.
        if (v > 65535) return false;
    }
    // "-0" is accepted as 0, while "-1" fails. A failed call leaves the caller's port as it was.
    if (negative && v != 0) return false;
    port = static_cast<uint16_t>(v);
    return true;
}

std::optional<std::vector<TextDownloader::Server>> TextDownloader::ReadServerList(std::string_view text) {
    News news;
    std::string error;
    if (!FromJsonText(text, news, &error)) {
        Debug::LogWarning("Server list: the answer is not JSON: " + error);
        return std::nullopt;
    }
    const auto names = Columns(news.ServerInfo.Name), addresses = Columns(news.ServerInfo.IpAddress),
               ports = Columns(news.ServerInfo.Port), secondPorts = Columns(news.ServerInfo.SecondPort);
    std::vector<Server> out;
    // The address column sets the number of rows: with 3 addresses and 2 names, rows 0 and 1 are
    // kept and row 2 ends the list.
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i >= names.size() || i >= ports.size() || i >= secondPorts.size()) {
            Debug::LogWarning("Server list: row " + std::to_string(i) + " lacks a column; the list ends there");
            break;
        }
        Server s{names[i], addresses[i], ports[i], secondPorts[i]};
        // The second port is read only when the first one parses; otherwise both keep their 0.
        if (ParsePort(s.portText, s.port)) ParsePort(s.secondPortText, s.secondPort);
        out.push_back(std::move(s));
    }
    return out;
}

void TextDownloader::BuildRows(const std::vector<Server>& servers) {
    Transform* list = content.get();
    if (!list || !rowTemplate) return;
    // The click handlers test this reference, since a row can outlive the downloader.
    Ref<TextDownloader> self(this);
    for (const Server& s : servers) {
        GameObject* row = Instantiate(rowTemplate.get(), list);
        auto* slot = row ? row->GetComponent<UIServerBrowserSlot>() : nullptr;
        if (!slot) continue;
        row->name = "Server " + std::to_string(list->childCount() - 1);
        if (slot->nameText) slot->nameText->text = online::CleanText(s.name);
        slot->ping = true;
        slot->SetInfo(s.address, s.port, s.secondPort);
        if (slot->joinButton) {
            slot->joinButton->onClick.RemoveAllListeners();
            slot->joinButton->onClick.AddListener([self, address = s.address, port = s.port, second = s.secondPort] {
                if (self) self->ChooseServer(address, port, second);
            });
        }
        // Rows skipped above add no entry, so an index into data counts built rows, not servers of
        // the file.
        data.push_back(s.address + "|" + s.portText + "|" + s.secondPortText);
    }
}

void TextDownloader::ChooseServer(const std::string& address, uint16_t port, uint16_t secondPort) {
    auto* manager = dynamic_cast<VornickNetworkManager*>(net::NetworkManager::singleton.get());
    if (relay::RelayTransport* relay = manager ? manager->Relay() : nullptr) {
        // The new target has to be in place before the link is dropped or opened, because the
        // connection that follows goes to it.
        relay->serverAddress = address;
        relay->serverPort = port;
        relay->endpointPort = secondPort;
        // The loss of the old link reconnects to the new address (VornickNetworkManager).
        if (relay->isAuthenticated() || relay->isConnecting()) relay->DisconnectFromRelay();
        else relay->ConnectToRelay();
    }
    if (ServerList) ServerList->SetActive(false);
    if (RoomList) RoomList->SetActive(true);
}
