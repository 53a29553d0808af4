<?xml version="1.0" encoding="UTF-8"?>
<osgb:FeatureCollection xmlns:osgb="http://www.ordnancesurvey.co.uk/xml/namespaces/osgb" xmlns:gml="http://www.opengis.net/gml" xmlns:xlink="http://www.w3.org/1999/xlink" fid="GDS-1">
<gml:description>A small tile made for the tests</gml:description>
<gml:boundedBy><gml:null>unknown</gml:null></gml:boundedBy>
<osgb:queryTime>2024-05-01T10:00:00</osgb:queryTime>
<osgb:queryExtent><osgb:Rectangle srsName="osgb:BNG"><gml:coordinates>530000.000,180000.000 530100.000,180100.000</gml:coordinates></osgb:Rectangle></osgb:queryExtent>
<osgb:topographicMember><osgb:TopographicText fid="osgb1000000000000005">
<osgb:featureCode>10026</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:descriptiveGroup>Buildings Or Structure</osgb:descriptiveGroup>
<osgb:textString>Mill &amp; Yard</osgb:textString>
<osgb:textRendering><osgb:anchorPosition>4</osgb:anchorPosition><osgb:font>2</osgb:font><osgb:height>2.5</osgb:height><osgb:orientation>900</osgb:orientation></osgb:textRendering>
<osgb:anchorPoint><gml:Point srsName="osgb:BNG"><gml:coordinates>530050.000,180050.000</gml:coordinates></gml:Point></osgb:anchorPoint>
</osgb:TopographicText></osgb:topographicMember>
<osgb:topographicMember><osgb:TopographicArea fid="osgb1000000000000001">
<osgb:featureCode>10021</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:descriptiveGroup>Building</osgb:descriptiveGroup>
<osgb:polygon><gml:Polygon srsName="osgb:BNG">
<gml:outerBoundaryIs><gml:LinearRing