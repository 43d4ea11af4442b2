(function () {
  var search = location.search;
  document.getElementById("search").textContent = search;
  var parameters = {};
  search.split("?").forEach(function (part) {
    var equals = part.indexOf("=");
    if (equals > 0) {
      try { parameters[part.substring(0, equals)] = decodeURIComponent(part.substring(equals + 1)); }
      catch (e) { parameters[part.substring(0, equals)] = part.substring(equals + 1); }
    }
  });
  ["Topic", "RelPath", "Dev", "Lang"].forEach(function (name) {
    if (name in parameters)
      document.getElementById(name).textContent = parameters[name];
  });
  var way = parameters["RelPath"];
  if (way !== undefined && /^\.(\/[^\/?#:\\]+)*$/.test(way) && way.indexOf("/..") < 0) {
    var link = document.getElementById("device");
    link.href = way + "/Device_000.htm";
    link.textContent = parameters["Dev"] ? parameters["Dev"] : "Device";
    link.parentNode.hidden = false;
  }
})();
