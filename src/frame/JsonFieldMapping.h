#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kavro::frame {

// JSON type of a mapped value.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping entry: which data-set column fills which field of the boleto registration API's
// JSON message, and with which JSON type. The column is empty when none feeds the field.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString nomeColunaDataSet, QString nomeColunaAPI, TJSONTipoCampo tipoDoCampoJSON)
        : FNomeColunaDataSet(std::move(nomeColunaDataSet)), FNomeColunaAPI(std::move(nomeColunaAPI)),
          FTipoDoCampoJSON(tipoDoCampoJSON) {}

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A text list whose items carry one mapping entry each and own it.
class TListaCamposJSON {
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry) {
        m_items.emplace_back(key, std::move(entry));
    }
    int count() const { return static_cast<int>(m_items.size()); }
    const QString& key(int index) const { return m_items.at(index).first; }
    TDeDadosParaJSON& entry(int index) const { return *m_items.at(index).second; }

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_items;
};

// The vocabulary of the boleto registration API: the title, its print type, the beneficiary,
// the bank account and the collection agreement. Built when the library loads, freed when it
// is unloaded; null outside that time.
extern TListaCamposJSON* ListaCamposTitulo;
extern TListaCamposJSON* ListaCamposImpressao;
extern TListaCamposJSON* ListaCamposCedente;
extern TListaCamposJSON* ListaCamposConta;
extern TListaCamposJSON* ListaCamposConvenio;

void createJsonFieldMappings();
void freeJsonFieldMappings();

}  // namespace kavro::frame
